#pragma once

#include <string>
#include <string_view>

namespace zentor {

// An API money value as tables and sheets show it: the amount (a decimal text with a full
// stop, as the API sends it) in the current locale's currency form for `currency`, with
// exactly two fraction digits. An amount that is not a number, or a code the locale data
// cannot format, gives the two texts unchanged with a space between ("abc USD").
// Formatted from the decimal's exact text, never through a double. Safe on any thread.
std::string formatMoney(std::string_view amount, std::string_view currency);

}  // namespace zentor
