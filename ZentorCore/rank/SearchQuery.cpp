#include "ZentorCore/rank/SearchQuery.h"

#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace zentor {

namespace {

bool isQuote(UChar32 c) { return c == 0x22 || c == 0x201C || c == 0x201D || c == 0x201E; }

bool isWhitespace(UChar32 c) { return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

// Full-width and half-width forms become their ordinary forms (Ａ to A, ｶ to カ).
icu::UnicodeString foldWidth(const icu::UnicodeString& text, const icu::Normalizer2* nfkd) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        int32_t type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
        icu::UnicodeString decomposition;
        if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkd->getDecomposition(c, decomposition)) {
            out += decomposition;
        } else {
            out.append(c);
        }
    }
    return out;
}

// The folded piece as one term: a phrase has its white-space runs made single spaces and its
// ends trimmed; a plain piece is taken as it is.
void appendTerm(std::vector<std::string>& terms, std::string_view piece, bool phrase) {
    std::string folded = SearchQuery::fold(piece);
    if (!phrase) {
        if (!folded.empty()) terms.push_back(std::move(folded));
        return;
    }
    std::string joined;
    for (std::string_view part : splitAtUnicodeWhitespace(folded)) {
        if (!joined.empty()) joined.push_back(' ');
        joined.append(part);
    }
    if (!joined.empty()) terms.push_back(std::move(joined));
}

}  // namespace

std::string SearchQuery::fold(std::string_view text) {
    if (isAsciiText(text)) return asciiLowercased(text);

    // The Turkish dotted capital and dotless small i read as a plain i (root folding would
    // keep a combining dot or the dotless letter).
    std::string replaced;
    replaced.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xC4' && i + 1 < text.size() && (text[i + 1] == '\xB0' || text[i + 1] == '\xB1')) {
            replaced.push_back(text[i + 1] == '\xB0' ? 'I' : 'i');
            ++i;
        } else {
            replaced.push_back(text[i]);
        }
    }

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return unicodeLowercased(replaced);

    icu::UnicodeString unicode = foldWidth(toUnicode(replaced), nfkd);
    unicode.foldCase(U_FOLD_CASE_DEFAULT);
    icu::UnicodeString decomposed = nfd->normalize(unicode, status);
    if (U_FAILURE(status)) return toUTF8(unicode);

    // Diacritics: the non-spacing marks of the decomposed text.
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
    }
    icu::UnicodeString composed = nfc->normalize(stripped, status);
    if (U_FAILURE(status)) return toUTF8(stripped);
    return toUTF8(composed);
}

SearchQuery::SearchQuery(std::string_view text) {
    std::string piece;
    bool inPhrase = false;

    auto handle = [&](UChar32 first, bool singleCodePoint, std::string_view character) {
        if (singleCodePoint && isQuote(first)) {
            appendTerm(terms_, piece, inPhrase);
            piece.clear();
            inPhrase = !inPhrase;
        } else if (!inPhrase && isWhitespace(first)) {
            appendTerm(terms_, piece, false);
            piece.clear();
        } else {
            piece.append(character);
        }
    };

    if (isAsciiText(text)) {
        // Every ASCII character is one user-perceived character (CR LF, the one pair, is white
        // space either way).
        for (std::size_t i = 0; i < text.size(); ++i) {
            handle(static_cast<unsigned char>(text[i]), true, text.substr(i, 1));
        }
    } else {
        icu::UnicodeString unicode = toUnicode(text);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> characters(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) characters.reset();
        if (characters) characters->setText(unicode);
        // Without a break iterator every code point counts as one character.
        auto next = [&](int32_t start) {
            if (characters) return characters->following(start);
            return start < unicode.length() ? start + U16_LENGTH(unicode.char32At(start))
                                            : int32_t(icu::BreakIterator::DONE);
        };
        for (int32_t start = 0, end = next(0); end != icu::BreakIterator::DONE && start < unicode.length();
             start = end, end = next(end)) {
            UChar32 first = unicode.char32At(start);
            bool single = end - start == U16_LENGTH(first);
            std::string character = toUTF8(unicode.tempSubStringBetween(start, end));
            handle(first, single, character);
        }
    }
    appendTerm(terms_, piece, inPhrase);
}

bool SearchQuery::matchesFolded(std::string_view foldedText) const {
    for (const auto& term : terms_) {
        if (foldedText.find(term) == std::string_view::npos) return false;
    }
    return true;
}

bool SearchQuery::matches(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                          std::string_view e, std::string_view f) const {
    if (terms_.empty()) return true;
    return matchesFolded(foldedSearchText(a, b, c, d, e, f));
}

std::string SearchQuery::foldedSearchText(std::string_view a, std::string_view b, std::string_view c,
                                          std::string_view d, std::string_view e, std::string_view f) {
    std::string joined(a);
    for (std::string_view next : {b, c, d, e, f}) {
        if (next.empty()) continue;
        joined.push_back('\n');
        joined.append(next);
    }
    return fold(joined);
}

}  // namespace zentor
