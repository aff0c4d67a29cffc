// The name score of the directory's matching: how well a RevenueCat app or project name fits
// a promoted app's name, after folding case and accents.
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"

#include "ZentorCore/platform/ICUText.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>

#include <memory>
#include <set>

namespace zentor {

namespace {

// Case and diacritics folded without a locale. A transliterator must not be shared between
// threads while it works, so each thread builds its own, once.
icu::UnicodeString folded(const std::string& text) {
    thread_local std::unique_ptr<icu::Transliterator> stripMarks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("NFD; [:Nonspacing Mark:] Remove; NFC", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    icu::UnicodeString value = toUnicode(text);
    value.foldCase();
    if (stripMarks) stripMarks->transliterate(value);
    return value;
}

std::u32string scalars(const icu::UnicodeString& text) {
    std::u32string out;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        out += static_cast<char32_t>(c);
        i += U16_LENGTH(c);
    }
    return out;
}

bool isSpaceScalar(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; }

// Folded, parenthesised parts removed, trimmed.
std::u32string normalizedName(const std::string& text) {
    std::u32string value = scalars(folded(text));
    while (true) {
        const auto open = value.find(U'(');
        if (open == std::u32string::npos) break;
        const auto close = value.find(U')', open);
        if (close == std::u32string::npos) break;
        value.erase(open, close - open + 1);
    }
    std::size_t first = 0, last = value.size();
    while (first < last && isSpaceScalar(value[first])) ++first;
    while (last > first && isSpaceScalar(value[last - 1])) --last;
    return value.substr(first, last - first);
}

bool isAlphanumeric(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isLetterOrNumber(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

std::u32string core(const std::u32string& text) {
    std::u32string out;
    for (char32_t c : text) {
        if (isAlphanumeric(c)) out += c;
    }
    return out;
}

std::set<std::u32string> words(const std::u32string& text) {
    std::set<std::u32string> out;
    std::u32string word;
    for (char32_t c : text) {
        if (isLetterOrNumber(c)) {
            word += c;
            continue;
        }
        if (word.size() >= 3) out.insert(word);
        word.clear();
    }
    if (word.size() >= 3) out.insert(word);
    return out;
}

}  // namespace

int RevenueCatDirectory::nameScore(const std::string& appName, const std::optional<std::string>& candidate) {
    if (!candidate) return 0;
    const std::u32string na = normalizedName(appName);
    const std::u32string nb = normalizedName(*candidate);

    std::u32string base = na;
    for (const std::u32string separator : {U" - ", U" \u2013 ", U" \u2014 ", U":", U"|"}) {
        const auto at = na.find(separator);
        if (at != std::u32string::npos) {
            base = na.substr(0, at);
            break;
        }
    }
    const std::u32string coreA = core(na), coreBase = core(base), coreB = core(nb);
    if (coreB.empty() || coreA.empty()) return 0;
    if (coreB == coreA || coreB == coreBase) return 90;
    if (coreB.size() >= 3 && coreBase.size() >= 3 && (coreB.starts_with(coreBase) || coreBase.starts_with(coreB)))
        return 70;
    const auto wordsA = words(na);
    int shared = 0;
    for (const auto& word : words(nb)) shared += wordsA.contains(word) ? 1 : 0;
    return 20 * shared;
}

}  // namespace zentor
