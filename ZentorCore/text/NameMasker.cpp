/*
 * Replaces names with numbered placeholders and finds those names again inside free text. number()
 * is the centre: it prepares a key, looks in the memo, then in the table of hashed keys, and hands
 * out the kind's next number when both miss. label() and bundleLabel() build placeholders from
 * that number and pass names to remember(), which fills known_ and scrubIndex_, so scrub()
 * replaces just what was remembered before it runs. sortKey() stands apart from this state.
 * Nothing here locks, so a masker shared between threads needs a lock around it.
 */
#include "ZentorCore/text/NameMasker.h"

#include "ZentorCore/platform/Crypto.h"
#include "ZentorCore/platform/Hex.h"
#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/Unicode.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <span>

namespace zentor {

namespace {

// Decodes the code point at offset and moves offset past it; offset must be below the text's size.
// Malformed UTF-8 decodes to a negative value and counts as not white space, so trimming keeps it.
bool isWhitespaceAt(std::string_view text, std::size_t& offset) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    auto position = static_cast<int32_t>(offset);
    UChar32 c;
    U8_NEXT(bytes, position, length, c);
    offset = static_cast<std::size_t>(position);
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

// Without leading and trailing Unicode white space (spaces of every width, tabs, line and
// paragraph breaks).
std::string_view trimmedUnicodeWhitespace(std::string_view text) {
    // A start equal to the size means that no visible character has been met yet. For "  ab " the
    // loop sets start to 2 and end to 4; for white space alone start stays at the size and the
    // result is empty.
    std::size_t start = text.size();
    std::size_t end = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        std::size_t before = offset;
        if (!isWhitespaceAt(text, offset)) {
            if (start == text.size()) start = before;
            end = offset;
        }
    }
    if (start >= end) return {};
    return text.substr(start, end - start);
}

// "Red Shoes" and "red shoes" share one number as keywords, but get two as campaigns.
bool ignoresCase(MaskKind kind) { return kind == MaskKind::keyword || kind == MaskKind::searchTerm; }

std::string preparedKey(MaskKind kind, std::string_view key) {
    std::string_view trimmed = trimmedUnicodeWhitespace(key);
    return ignoresCase(kind) ? unicodeLowercased(trimmed) : std::string(trimmed);
}

// The key is the kind, a bar and the first ten digest bytes in hex, so the table does not hold the
// name itself. Changing the preparation, the hash or the length would orphan the numbers already
// stored.
std::string storageKeyOfPrepared(MaskKind kind, std::string_view prepared) {
    const Bytes digest = sha256(prepared);
    return rawValue(kind) + "|" + hexText(std::span(digest).first(10));
}

// Stays at the maximum, because adding one there would be signed overflow.
std::int64_t saturatedIncrement(std::int64_t value) {
    return value == std::numeric_limits<std::int64_t>::max() ? value : value + 1;
}

// Calls visit(start, end) with the byte range of every user-perceived character of UTF-8 text.
template <typename Visit>
void forEachGrapheme(std::string_view text, Visit visit) {
    // The iterator carries its text and position, so each thread has its own and creates it once.
    // For the same reason a visitor must not start another walk on the same thread.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    UErrorCode status = U_ZERO_ERROR;
    UText* utext =
        iterator ? utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status) : nullptr;
    if (utext && U_SUCCESS(status)) iterator->setText(utext, status);
    if (!utext || U_FAILURE(status)) {
        // Without a break iterator, fall back to code points.
        if (utext) utext_close(utext);
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        const auto length = static_cast<int32_t>(text.size());
        int32_t offset = 0;
        while (offset < length) {
            int32_t start = offset;
            UChar32 c;
            U8_NEXT(bytes, offset, length, c);
            visit(static_cast<std::size_t>(start), static_cast<std::size_t>(offset));
        }
        return;
    }
    // The boundaries are byte offsets, since the iterator walks UTF-8 directly, and can be used to
    // cut the text as they are.
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
        visit(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
    }
    utext_close(utext);
}

// One user-perceived character in the form that matching compares: composed, case-folded
// (full folding, so "ß" meets "SS"), composed again.
std::string foldedCharacter(std::string_view character) {
    icu::UnicodeString text = toUnicode(composedText(character));
    text.foldCase();
    return composedText(toUTF8(text));
}

// Text folded character by character, with the character boundaries in both forms, so that
// a match in the folded form maps back to whole characters of the original.
struct FoldedText {
    std::string folded;
    std::vector<std::size_t> foldedStart;  // per character, plus the end
    std::vector<std::size_t> byteStart;    // per character, plus the end
};

FoldedText foldedText(std::string_view text) {
    FoldedText result;
    // ASCII lower-casing changes no lengths, so both boundary lists are the same: "Abc" gives 0,
    // 1, 2, 3 for each.
    if (isAsciiText(text)) {
        result.folded = asciiLowercased(text);
        result.foldedStart.resize(text.size() + 1);
        for (std::size_t i = 0; i <= text.size(); ++i) result.foldedStart[i] = i;
        result.byteStart = result.foldedStart;
        return result;
    }
    // The two forms can differ in length. "ẞa" has byteStart 0, 3, 4, but folds to "ssa" with
    // foldedStart 0, 2, 3.
    forEachGrapheme(text, [&](std::size_t start, std::size_t end) {
        result.byteStart.push_back(start);
        result.foldedStart.push_back(result.folded.size());
        result.folded += foldedCharacter(text.substr(start, end - start));
    });
    // The closing entries let character i end at entry i + 1 without a special case for the last
    // one.
    result.byteStart.push_back(text.size());
    result.foldedStart.push_back(result.folded.size());
    return result;
}

// The first code point decides for the whole character. Numeric type is wider than the decimal
// digits and includes characters such as "½". The character must not be empty.
bool isNumberCharacter(std::string_view character) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(character.data());
    const auto length = static_cast<int32_t>(character.size());
    int32_t offset = 0;
    UChar32 c;
    U8_NEXT(bytes, offset, length, c);
    return c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

}  // namespace

// Rebuilds each kind's next number from the stored table as the highest number plus one, and at
// least 1: stored campaign numbers 3 and 7 make the next one 8. Entries of an unknown kind stay in
// the table but move no counter.
NameMasker::NameMasker(NumberTable numbers) : numbers_(std::move(numbers)) {
    for (const auto& [storage, value] : numbers_) {
        std::string_view rest = storage;
        std::string_view kindPart;
        // Takes the first non-empty part between bars, so leading bars are skipped; a key without
        // a bar is taken whole.
        while (!rest.empty()) {
            std::size_t bar = rest.find('|');
            kindPart = rest.substr(0, bar);
            if (!kindPart.empty() || bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        std::optional<MaskKind> kind = maskKindFromRawValue(kindPart);
        if (!kind) continue;
        auto it = next_.find(*kind);
        std::int64_t current = it == next_.end() ? 1 : it->second;
        next_[*kind] = std::max(current, saturatedIncrement(value));
    }
}

std::int64_t NameMasker::number(MaskKind kind, std::string_view key) {
    std::string prepared = preparedKey(kind, key);
    std::string memoKey = rawValue(kind) + "|" + prepared;
    // The memo is keyed by the prepared text itself, which spares a repeated name the hashing
    // below.
    if (auto found = memo_.find(memoKey); found != memo_.end()) return found->second;

    std::string storage = storageKeyOfPrepared(kind, prepared);
    std::int64_t result;
    if (auto stored = numbers_.find(storage); stored != numbers_.end()) {
        result = stored->second;
    } else {
        auto it = next_.find(kind);
        result = it == next_.end() ? 1 : it->second;
        // This is the growth that NameMaskNumbering notices and saves.
        numbers_.emplace(std::move(storage), result);
        next_[kind] = saturatedIncrement(result);
    }
    memo_.emplace(std::move(memoKey), result);
    return result;
}

// List order decides the numbers: on a fresh masker "b", "a", "b" gives b 1 and a 2, and the
// repeat changes nothing.
void NameMasker::registerKeys(MaskKind kind, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) number(kind, key);
}

// Counts A to Z, then AA, AB and so on. There is no zero digit, hence the n - 1: 28 gives B with 1
// left, then A, which reversed is "AB". Zero and negative numbers give "A".
std::string NameMasker::letters(std::int64_t n) {
    if (n <= 0) return "A";
    std::string reversed;
    while (n > 0) {
        reversed.push_back(static_cast<char>('A' + (n - 1) % 26));
        n = (n - 1) / 26;
    }
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string NameMasker::title(MaskKind kind, std::int64_t n) {
    return zentor::title(kind) + " " + (usesLetters(kind) ? letters(n) : formatInt(n));
}

std::string NameMasker::label(MaskKind kind, std::string_view key, std::optional<std::string_view> name) {
    LabelMemos& memos = labelMemos_[static_cast<std::size_t>(kind)];
    auto memo = memos.find(key);
    // A hit skips remember(), so it must not be used once another key has relabelled a known name.
    // If keys 1 and 2 are both called "Spring", labelling key 2 changes the scrub replacement, and
    // asking for key 1 again has to run through and set it back.
    if (memo != memos.end() && memo->second.name == name &&
        (!memo->second.remembers || memo->second.relabels == relabels_))
        return memo->second.label;

    std::string result = title(kind, number(kind, key));
    bool remembers = false;
    if (name) {
        std::string_view trimmed = trimmedUnicodeWhitespace(*name);
        // scrub() also matches inside words, so a name of one or two characters would be replaced
        // in many unrelated places.
        remembers = graphemeCount(trimmed) >= 3;
        if (remembers) remember(std::string(trimmed), result);
    }
    // relabels_ is read after remember(), which may just have raised it; an earlier reading would
    // make this memo stale at once.
    LabelMemo fresh{name ? std::optional<std::string>(*name) : std::nullopt, result, remembers, relabels_};
    if (memo != memos.end())
        memo->second = std::move(fresh);
    else
        memos.emplace(std::string(key), std::move(fresh));
    return result;
}

// Shares its number with label() for the same key, but does not make any name known to scrub().
std::string NameMasker::idLabel(MaskKind kind, std::string_view key) {
    std::int64_t n = number(kind, key);
    return "ID " + (usesLetters(kind) ? letters(n) : formatInt(n));
}

std::string NameMasker::bundleLabel(std::string_view key) {
    // Bundle keys are otherwise case-sensitive, so the key is lower-cased here to give "Com.Foo"
    // and "com.foo" one number.
    std::int64_t n = number(MaskKind::bundle, unicodeLowercased(key));
    std::string result = "com.example." + asciiLowercased(letters(n));
    std::string_view trimmed = trimmedUnicodeWhitespace(key);
    if (graphemeCount(trimmed) >= 3) remember(std::string(trimmed), result);
    return result;
}

// Pads runs of digits with zeros to eight places so that plain text comparison orders them by
// value: "Ad 9" becomes "ad 00000009" and sorts before "ad 00000010". Longer runs stay as they
// are.
std::string NameMasker::sortKey(std::string_view text) {
    constexpr std::size_t width = 8;
    if (isAsciiText(text)) {
        // Every table sort by name makes one key a row: ASCII is lower-cased and padded in
        // one pass, without a lower-cased copy first.
        std::string out;
        out.reserve(text.size() + width);
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] < '0' || text[i] > '9') {
                out += asciiLower(text[i++]);
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            if (end - i < width) out.append(width - (end - i), '0');
            out.append(text.substr(i, end - i));
            i = end;
        }
        return out;
    }
    const std::string lowered = unicodeLowercased(text);
    std::string out;
    out.reserve(lowered.size() + width);
    std::string run;
    std::size_t runLength = 0;
    // Writes out the held run of number characters. The padding counts characters, not bytes,
    // because a digit outside ASCII takes several bytes.
    auto flush = [&] {
        if (runLength == 0) return;
        if (runLength < width) out.append(width - runLength, '0');
        out += run;
        run.clear();
        runLength = 0;
    };
    auto take = [&](std::string_view character, bool isNumber) {
        if (isNumber) {
            run += character;
            ++runLength;
        } else {
            flush();
            out += character;
        }
    };
    forEachGrapheme(lowered, [&](std::size_t start, std::size_t end) {
        std::string_view character = std::string_view(lowered).substr(start, end - start);
        take(character, isNumberCharacter(character));
    });
    // A run at the end of the text has no following character to flush it.
    flush();
    return out;
}

// Walks the text once from left to right by whole characters. Inserted placeholders are not
// scanned again, so a name that occurs within a placeholder cannot trigger a second replacement.
std::string NameMasker::scrub(std::string_view text) const {
    if (known_.empty() || text.empty()) return std::string(text);

    const FoldedText source = foldedText(text);
    const std::size_t characters = source.byteStart.size() - 1;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < characters) {
        const std::size_t at = source.foldedStart[i];
        const std::string* replacement = nullptr;
        std::size_t after = i + 1;
        if (auto bucket = scrubIndex_.find(source.folded[at]); bucket != scrubIndex_.end()) {
            // Longest first, so the first name that matches whole characters wins.
            for (const ScrubName& candidate : bucket->second) {
                const std::size_t length = candidate.folded.size();
                if (length > source.folded.size() - at) continue;
                if (source.folded.compare(at, length, candidate.folded) != 0) continue;
                // The match must end on a character boundary. The name "stras" matches the first
                // five bytes of "straß" folded to "strass", but the boundaries there are 4 and 6,
                // so half of the "ß" is not replaced.
                auto end = std::lower_bound(source.foldedStart.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                            source.foldedStart.end(), at + length);
                if (end == source.foldedStart.end() || *end != at + length) continue;
                // The index holds names and not labels, so a relabelled name needs no change in
                // the index. Names enter known_ before the index, which at() relies on.
                replacement = &known_.at(candidate.name);
                after = static_cast<std::size_t>(end - source.foldedStart.begin());
                break;
            }
        }
        if (replacement) {
            out += *replacement;
        } else {
            // Unmatched characters come from the original text, so their case and composition are
            // kept.
            out.append(text.substr(source.byteStart[i], source.byteStart[i + 1] - source.byteStart[i]));
        }
        i = after;
    }
    return out;
}

// Must prepare the key just as number() does, or it would point to a different entry.
std::string NameMasker::storageKey(MaskKind kind, std::string_view key) {
    return storageKeyOfPrepared(kind, preparedKey(kind, key));
}

// The label memos, the scrub index and the relabel count are left out. memo_ is compared, so
// maskers with equal tables still differ if they were asked for different names.
bool NameMasker::operator==(const NameMasker& other) const {
    return numbers_ == other.numbers_ && next_ == other.next_ && known_ == other.known_ && memo_ == other.memo_;
}

void NameMasker::remember(const std::string& name, const std::string& label) {
    auto [entry, inserted] = known_.try_emplace(name, label);
    if (!inserted) {
        // Same name, so the index already holds it.
        if (entry->second != label) {
            entry->second = label;
            // Makes label() recompute its memos for remembered names.
            ++relabels_;
        }
        return;
    }
    std::string folded = foldedText(name).folded;
    // An empty form has no first byte to file it under.
    if (folded.empty()) return;
    std::vector<ScrubName>& bucket = scrubIndex_[folded.front()];
    // Longer names first; equal lengths in name order, so the choice between them is stable.
    auto position = std::find_if(bucket.begin(), bucket.end(), [&](const ScrubName& existing) {
        if (existing.folded.size() != folded.size()) return existing.folded.size() < folded.size();
        return name < existing.name;
    });
    // scrub() takes the first match in this order. "Spring" and "spring" fold alike, and "Spring"
    // comes first because its capital has the lower byte value.
    bucket.insert(position, ScrubName{std::move(folded), name});
}

}  // namespace zentor
