#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ZentorCore/platform/Decimal.h"

namespace zentor {

// How the drill-down writes amounts, shares and large counts. Every amount of money on the
// campaign screens and in the bid texts goes through `money`, so one amount reads the same
// everywhere. Money and plain counts follow the current default locale at each call.
namespace MetricFormat {

// With a non-empty ISO 4217 code: the locale's currency form with exactly 2 fraction digits,
// formatted from the decimal's exact text. Without a code (or an empty one): "%.2f" of the
// value, no symbol, no grouping, a point as separator.
std::string money(const Decimal& value, const std::optional<std::string>& currencyCode);

// A fraction as a share with one decimal, ".0" dropped: 0.123 gives "12.3%", 0.05 gives "5%".
std::string percent(double fraction);

// A count in the locale's standard integer format, grouping separators included ("12,345").
std::string grouped(std::int64_t count);

// A short count for narrow cells: up to 9,999 the locale's grouped integer, above that a
// scaled value with "K", "M" or "B" ("12.3K", "1000K", "-1.5M").
std::string compact(std::int64_t count);

}  // namespace MetricFormat

}  // namespace zentor
