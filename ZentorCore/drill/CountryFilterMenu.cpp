/*
 * Builds the tooltip and search results of the country filter, taking display names from
 * CountryFormat so that a search matches the names shown in the given locale.
 */
#include "ZentorCore/drill/CountryFilterMenu.h"

#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/platform/Unicode.h"

namespace zentor::CountryFilterMenu {

std::string tooltip(const std::set<std::string>& selected, std::string_view localeId) {
    if (selected.empty()) return "Filter campaigns by target country";
    std::string text;
    // The set iterates by code, so names follow code order and can differ from the alphabetical
    // order CountryFormat::summary uses.
    for (const std::string& code : selected) {
        if (!text.empty()) text += ", ";
        text += CountryFormat::name(code, localeId);
    }
    return text;
}

bool showsSearch(std::size_t countryCount) { return countryCount >= 13; }

std::vector<std::string> filtered(const std::vector<std::string>& countries, std::string_view search,
                                  std::string_view localeId) {
    if (splitAtUnicodeWhitespace(search).empty()) return countries;
    // Trimmed only for the test above: a trailing space keeps only names holding that space.
    const std::string needle = composedLowercased(std::string(search));
    std::vector<std::string> kept;
    for (const std::string& code : countries) {
        // Name and search text go through the same composing and lower-casing, so an accented
        // letter matches whether typed as one character or two.
        const bool byName = composedLowercased(CountryFormat::name(code, localeId)).find(needle) != std::string::npos;
        if (byName || composedLowercased(code).find(needle) != std::string::npos) kept.push_back(code);
    }
    return kept;
}

}  // namespace zentor::CountryFilterMenu
