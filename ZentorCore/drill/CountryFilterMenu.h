#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// What the country filter of the campaign list shows beside CountryFormat's caption and
// labels: its tooltip, whether its popover offers a search field, and which countries a
// search keeps. Codes are the upper-case codes of the loaded campaigns; `localeId` is an ICU
// locale identifier ("" for the user's).
namespace CountryFilterMenu {

inline constexpr const char* allTitle = "All countries";
inline constexpr const char* searchPrompt = "Search countries";
inline constexpr const char* noMatch = "No match";
inline constexpr const char* selectAllTitle = "Select all";
inline constexpr const char* clearTitle = "Clear";

// "Filter campaigns by target country" without a selection; otherwise the selected
// countries' names in the order of their codes, joined with ", ".
std::string tooltip(const std::set<std::string>& selected, std::string_view localeId);

// A search field only from 13 countries on.
bool showsSearch(std::size_t countryCount);

// The countries a search keeps, in list order: all of them for a search of white space only;
// otherwise those whose name or code contains the search as typed, ignoring case.
std::vector<std::string> filtered(const std::vector<std::string>& countries, std::string_view search,
                                  std::string_view localeId);

}  // namespace CountryFilterMenu

}  // namespace zentor
