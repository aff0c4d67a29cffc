#include "ZentorCore/platform/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace zentor {

bool isValidUTF8(std::string_view text) {
    int32_t offset = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    while (offset < length) {
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return false;
    }
    return true;
}

namespace {

template <typename Visit>
void forEachGraphemeEnd(const icu::UnicodeString& text, Visit visit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator) return;
    iterator->setText(text);
    iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        if (!visit(end)) return;
    }
}

}  // namespace

std::size_t graphemeCount(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::size_t count = 0;
    forEachGraphemeEnd(text, [&](int32_t) {
        ++count;
        return true;
    });
    return count;
}

std::string graphemePrefix(std::string_view utf8, std::size_t count) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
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
    std::string out;
    text.tempSubString(0, cut).toUTF8String(out);
    return out;
}

}  // namespace zentor
