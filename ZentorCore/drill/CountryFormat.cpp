/*
 * Turns country codes into localized names, flags, sorted lists and a short caption. Codes are
 * upper-cased before lookup, and displayName is the shared path to ICU for both single names and
 * sort keys. The functions hold no state; an empty locale id stands for ICU's default locale
 * throughout.
 */
#include "ZentorCore/drill/CountryFormat.h"

#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/Unicode.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>

namespace zentor::CountryFormat {

namespace {

// ICU reads "" as the root locale, which names no country; callers mean the user's.
icu::Locale localeOf(std::string_view localeId) {
    return localeId.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(localeId).c_str());
}

// The range test admits ASCII capitals only, which flag relies on for its letter arithmetic.
bool isTwoLetterCode(std::string_view code) {
    return code.size() == 2 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool isThreeDigitCode(std::string_view code) { return code.size() == 3 && isAsciiDigits(code); }

std::string displayName(const std::string& upper, const icu::Locale& locale) {
    // Only well-formed region subtags reach ICU; anything else would be parsed as part of an
    // identifier and could name another region.
    if (!isTwoLetterCode(upper) && !isThreeDigitCode(upper)) return upper;
    // The empty language makes a locale of a region alone, whose country name is then requested in
    // the display locale.
    icu::Locale region("", upper.c_str());
    icu::UnicodeString text;
    region.getDisplayCountry(locale, text);
    std::string result = toUTF8(text);
    return result.empty() ? upper : result;
}

}  // namespace

std::string name(std::string_view code, std::string_view localeId) {
    return displayName(unicodeUppercased(code), localeOf(localeId));
}

std::string flag(std::string_view code) {
    std::string upper = unicodeUppercased(code);
    if (!isTwoLetterCode(upper)) return {};
    icu::UnicodeString symbols;
    // Regional indicator symbols run from A at 0x1F1E6, so "DE" becomes 0x1F1E9 and 0x1F1EA, which
    // fonts draw as one flag.
    for (char letter : upper) symbols.append(static_cast<UChar32>(0x1F1E6 + (letter - 'A')));
    return toUTF8(symbols);
}

std::string label(std::string_view code, std::string_view localeId) {
    std::string symbols = flag(code);
    std::string countryName = name(code, localeId);
    // A code without a flag, such as a three-digit region, gets no leading space.
    return symbols.empty() ? countryName : symbols + " " + countryName;
}

// Orders codes by their localized names and returns them as passed in, not upper-cased. Names are
// computed once per entry, so comparisons need no further lookups.
std::vector<std::string> sorted(const std::vector<std::string>& codes, std::string_view localeId) {
    icu::Locale locale = localeOf(localeId);
    struct Entry {
        std::string code;
        icu::UnicodeString name;
    };
    std::vector<Entry> entries;
    entries.reserve(codes.size());
    for (const auto& code : codes) entries.push_back({code, toUnicode(displayName(unicodeUppercased(code), locale))});

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_SUCCESS(status) && collator) {
        // Secondary strength ignores case but still tells accents apart; names equal at that level
        // keep their input order through the stable sort.
        collator->setStrength(icu::Collator::SECONDARY);
        std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            UErrorCode compareStatus = U_ZERO_ERROR;
            return collator->compare(a.name, b.name, compareStatus) == UCOL_LESS;
        });
    } else {
        // Without a collator, names are compared by case-folded code points, which does not follow
        // the locale's alphabet.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.name.caseCompare(b.name, 0) < 0; });
    }

    std::vector<std::string> result;
    result.reserve(entries.size());
    for (auto& entry : entries) result.push_back(std::move(entry.code));
    return result;
}

std::string names(const std::vector<std::string>& codes, std::string_view localeId) {
    std::string result;
    for (const auto& code : sorted(codes, localeId)) {
        if (!result.empty()) result += "; ";
        result += name(code, localeId);
    }
    return result;
}

std::string summary(const std::set<std::string>& selected, std::string_view localeId) {
    if (selected.empty()) return "All countries";
    // One or two countries are named; from three on only the count appears, as in "3 countries".
    if (selected.size() >= 3) return formatInt(static_cast<std::int64_t>(selected.size())) + " countries";
    std::string result;
    for (const auto& code : sorted(std::vector<std::string>(selected.begin(), selected.end()), localeId)) {
        if (!result.empty()) result += ", ";
        result += name(code, localeId);
    }
    return result;
}

}  // namespace zentor::CountryFormat
