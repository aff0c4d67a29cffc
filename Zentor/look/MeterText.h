#pragma once

#include <optional>
#include <string>

namespace zentor {

// "Shown in 30–60% of searches", or "Share unknown" when a bound is missing.
std::string shareSpokenText(std::optional<double> low, std::optional<double> high);

// A return-on-spend ratio as "1.50×" (two decimals below 10, one from 10 on), always with a
// full stop whatever the locale; an en dash without a ratio.
std::string returnText(std::optional<double> ratio);

// "Return 1.50 times, above break-even", "Return unknown", …
std::string returnSpokenText(std::optional<double> ratio);

}  // namespace zentor
