#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Country texts for the drill-down. Codes are ISO 3166 region codes in any letter case; every
// function upper-cases them first. `localeId` is an ICU locale identifier ("en_US"); "" is the
// user's locale.
namespace CountryFormat {

// The locale's display name of the region; the upper-cased code when it has none.
std::string name(std::string_view code, std::string_view localeId);

// The two regional indicator symbols of a two-letter code; empty for any other code.
std::string flag(std::string_view code);

// Flag, a space and the name; the name alone when there is no flag.
std::string label(std::string_view code, std::string_view localeId);

// The codes ordered by their names, case-insensitively in the locale's order.
std::vector<std::string> sorted(const std::vector<std::string>& codes, std::string_view localeId);

// The names in `sorted` order joined with "; ".
std::string names(const std::vector<std::string>& codes, std::string_view localeId);

// The caption of a country filter: "All countries", one or two names joined with ", ", or
// "<count> countries".
std::string summary(const std::set<std::string>& selected, std::string_view localeId);

}  // namespace CountryFormat

}  // namespace zentor
