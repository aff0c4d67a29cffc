#include "ZentorCore/platform/Unicode.h"

#include "ZentorCore/platform/CodePoints.h"
#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>

namespace zentor {

bool isValidUTF8(std::string_view text) {
    return allCodePoints(text, [](UChar32 c) { return c >= 0; });
}

bool isAsciiText(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

namespace {

// Building a character break iterator loads rule data; one per thread is kept and reused.
icu::BreakIterator* characterBreakIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return iterator.get();
}

template <typename Visit>
void forEachGraphemeEnd(const icu::UnicodeString& text, Visit visit) {
    icu::BreakIterator* iterator = characterBreakIterator();
    if (!iterator) return;
    iterator->setText(text);
    iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        if (!visit(end)) return;
    }
}

}  // namespace

std::size_t graphemeCount(std::string_view utf8) {
    if (isAsciiText(utf8)) {
        // In ASCII every character is its own cluster except a CR directly followed by LF.
        std::size_t count = utf8.size();
        for (std::size_t i = 1; i < utf8.size(); ++i) {
            if (utf8[i - 1] == '\r' && utf8[i] == '\n') --count;
        }
        return count;
    }
    icu::UnicodeString text = toUnicode(utf8);
    std::size_t count = 0;
    forEachGraphemeEnd(text, [&](int32_t) {
        ++count;
        return true;
    });
    return count;
}

std::string graphemePrefix(std::string_view utf8, std::size_t count) {
    if (isAsciiText(utf8)) {
        // As in graphemeCount: a cluster a character, but CR directly followed by LF is one.
        std::size_t end = 0;
        for (std::size_t seen = 0; seen < count && end < utf8.size(); ++seen) {
            end += utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n' ? 2 : 1;
        }
        return std::string(utf8.substr(0, end));
    }
    icu::UnicodeString text = toUnicode(utf8);
    if (count == 0) return {};
    std::size_t seen = 0;
    int32_t cut = text.length();
    forEachGraphemeEnd(text, [&](int32_t end) {
        if (++seen == count) {
            cut = end;
            return false;
        }
        return true;
    });
    return toUTF8(text.tempSubString(0, cut));
}

std::string unicodeLowercased(std::string_view text) {
    if (isAsciiText(text)) return asciiLowercased(text);
    return toUTF8(toUnicode(text).toLower(icu::Locale::getRoot()));
}

std::string unicodeUppercased(std::string_view text) {
    if (isAsciiText(text)) return asciiUppercased(text);
    return toUTF8(toUnicode(text).toUpper(icu::Locale::getRoot()));
}

bool equalUppercased(std::string_view a, std::string_view b) {
    if (!isAsciiText(a) || !isAsciiText(b)) return unicodeUppercased(a) == unicodeUppercased(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

std::vector<std::string_view> splitAtUnicodeWhitespace(std::string_view text) {
    std::vector<std::string_view> pieces;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    int32_t pieceStart = 0;
    while (offset < length) {
        int32_t before = offset;
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE)) {
            if (before > pieceStart) pieces.push_back(text.substr(pieceStart, before - pieceStart));
            pieceStart = offset;
        }
    }
    if (length > pieceStart) pieces.push_back(text.substr(pieceStart));
    return pieces;
}

namespace {

// `unicode` canonically composed, as UTF-8; as it is when ICU cannot compose it.
std::string composedUTF8(const icu::UnicodeString& unicode) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || (nfc->isNormalized(unicode, status) && U_SUCCESS(status))) return toUTF8(unicode);
    status = U_ZERO_ERROR;
    const icu::UnicodeString composed = nfc->normalize(unicode, status);
    return toUTF8(U_FAILURE(status) ? unicode : composed);
}

}  // namespace

std::string composedText(std::string_view text) {
    if (isAsciiText(text)) return std::string(text);
    return composedUTF8(toUnicode(text));
}

std::string composedLowercased(std::string text) {
    // Lower-cased and composed in one UTF-16 copy, as composedText(unicodeLowercased(text)) would.
    if (!isAsciiText(text)) return composedUTF8(toUnicode(text).toLower(icu::Locale::getRoot()));
    // An ASCII text keeps its storage.
    for (char& c : text) c = asciiLower(c);
    return text;
}

}  // namespace zentor
