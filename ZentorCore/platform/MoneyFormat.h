#pragma once

#include "ZentorCore/platform/Decimal.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// Every amount of money the app shows is written here, so one amount reads the same in every
// table, sheet, review and message: the current locale's currency form for the code, with
// exactly two fraction digits, formatted from the decimal's exact text (never a double).
// Safe on any thread.

// An amount with its currency code. Without a code (or an empty one) the amount has two
// decimals, a full stop and no symbol or grouping ("1234.50"); a code the locale data cannot
// format follows that amount after a space ("5.00 XYZ").
std::string formatMoney(const Decimal& value, const std::optional<std::string>& currency);

// An API money value: its amount text (a full stop, as the API sends it) and its code, written
// as above. An amount that is not a number, or a code the locale data cannot format, gives the
// two texts unchanged with a space between ("abc USD").
std::string formatMoney(std::string_view amount, std::string_view currency);

}  // namespace zentor
