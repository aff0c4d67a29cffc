#pragma once

#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// How the drill-down writes shares and large counts (amounts of money: formatMoney). Plain
// counts follow the current default locale at each call.
namespace MetricFormat {

// A fraction as a share with one decimal, ".0" dropped: 0.123 gives "12.3%", 0.05 gives "5%".
std::string percent(double fraction);

// A count in the locale's standard integer format, grouping separators included ("12,345").
std::string grouped(std::int64_t count);

// A short count for narrow cells: up to 9,999 the locale's grouped integer, above that a
// scaled value with "K", "M" or "B" ("12.3K", "1000K", "-1.5M").
std::string compact(std::int64_t count);

}  // namespace MetricFormat

}  // namespace zentor
