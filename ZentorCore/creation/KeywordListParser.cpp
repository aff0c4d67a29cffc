#include "ZentorCore/creation/KeywordListParser.h"

#include "ZentorCore/creation/CreationWording.h"
#include "ZentorCore/creation/KeywordKeyTable.h"
#include "ZentorCore/platform/CodePoints.h"
#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace zentor::KeywordListParser {

namespace {

// Drops one leading "$", "€" or "£".
std::string_view withoutCurrencySign(std::string_view text) {
    for (std::string_view sign : {"$", "\u20AC", "\u00A3"}) {
        if (text.starts_with(sign)) return text.substr(sign.size());
    }
    return text;
}

// In ASCII the only numbers are the digits, and the controls are U+0000 to U+001F and U+007F
// (there is no ASCII format character).
bool isNumericCharacter(UChar32 c) {
    if (c >= 0 && c < 0x80) return c >= '0' && c <= '9';
    return c >= 0 && (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

bool isControlCharacter(UChar32 c) {
    if (c < 0) return false;
    if (c < 0x80) return c < 0x20 || c == 0x7F;
    const auto category = u_charType(c);
    return category == U_CONTROL_CHAR || category == U_FORMAT_CHAR;
}

bool containsControlCharacter(std::string_view text) {
    return !allCodePoints(text, [](UChar32 c) { return !isControlCharacter(c); });
}

bool containsSquareBracket(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '[' || c == ']'; });
}

// What reading a keyword asks of its text: whether it is clean (isClean), and whether its
// cleaned text holds a control character or a square bracket. Cleaning an ASCII text changes
// only its spaces, so for one (most keywords are) all three come from one pass over it.
struct AsciiTextFacts {
    bool clean = true;
    bool control = false;
    bool bracket = false;
};

// What asciiTextFacts looks for in a byte, in one table so that the letters and digits most
// bytes are cost one look-up each.
enum class ByteKind : std::uint8_t { plain, beyondAscii, space, control, bracket };

constexpr std::array<ByteKind, 256> byteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        if (c >= 0x80) {
            kinds[c] = ByteKind::beyondAscii;
        } else if (c == ' ' || (c >= 0x09 && c <= 0x0D)) {
            kinds[c] = ByteKind::space;
        } else if (c < 0x20 || c == 0x7F) {
            kinds[c] = ByteKind::control;
        } else if (c == '[' || c == ']') {
            kinds[c] = ByteKind::bracket;
        }
    }
    return kinds;
}();

// The facts of an ASCII text, or none for a text with any other byte.
std::optional<AsciiTextFacts> asciiTextFacts(std::string_view text) {
    AsciiTextFacts facts;
    bool afterSpace = true;  // as in isClean: the start counts as a space
    for (const char byte : text) {
        switch (byteKinds[static_cast<unsigned char>(byte)]) {
            case ByteKind::plain: break;
            case ByteKind::beyondAscii: return std::nullopt;
            case ByteKind::space:
                if (byte != ' ' || afterSpace) facts.clean = false;
                afterSpace = true;
                continue;
            case ByteKind::control: facts.control = true; break;
            case ByteKind::bracket: facts.bracket = true; break;
        }
        afterSpace = false;
    }
    if (!text.empty() && afterSpace) facts.clean = false;
    return facts;
}

// The match type a piece names ("exact" or "broad" in any letter case), if any.
std::optional<KeywordMatchType> matchWord(std::string_view piece) {
    if (piece.size() != 5) return std::nullopt;
    if (isAsciiText(piece)) {
        // An ASCII piece lower-cases letter by letter, without a copy.
        const auto is = [&](std::string_view word) {
            return std::equal(piece.begin(), piece.end(), word.begin(),
                              [](char c, char w) { return asciiLower(c) == w; });
        };
        if (is("exact")) return KeywordMatchType::exact;
        if (is("broad")) return KeywordMatchType::broad;
        return std::nullopt;
    }
    const std::string lower = unicodeLowercased(piece);
    if (lower == "exact") return KeywordMatchType::exact;
    if (lower == "broad") return KeywordMatchType::broad;
    return std::nullopt;
}

bool isModifier(std::string_view piece) { return matchWord(piece) || looksLikeAmount(piece); }

std::string quotedBidReason(std::string_view piece, std::string_view tail) {
    std::string reason = "bid \"";
    reason += piece;
    reason += '"';
    reason += tail;
    return reason;
}

std::string rawGroupText(std::string_view text, std::span<const std::string_view> modifiers) {
    std::string raw(text);
    for (const auto& modifier : modifiers) {
        raw += ", ";
        raw += modifier;
    }
    return raw;
}

// Calls visit(line) for every line of the text, empty ones included, as long as the text is
// well-formed UTF-8: at the first ill-formed sequence it stops and returns false. Every code
// point is read here anyway, so the text needs no check of its own beforehand.
template <typename Visit>
bool forEachWellFormedLine(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    int32_t lineStart = 0;
    while (offset < length) {
        const int32_t before = offset;
        if (bytes[offset] < 0x80) {
            const uint8_t byte = bytes[offset++];
            if (byte >= 0x0A && byte <= 0x0D) {
                visit(text.substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(before - lineStart)));
                lineStart = offset;
            }
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (c < 0) return false;
        if (isLineBreakCharacter(c)) {
            visit(text.substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(before - lineStart)));
            lineStart = offset;
        }
    }
    visit(text.substr(static_cast<std::size_t>(lineStart)));
    return true;
}

// Calls visit(part) for every part of the text between two ";", empty ones included. A single
// byte is looked for with memchr, faster than a loop over the bytes.
template <typename Visit>
void forEachEntryPart(std::string_view text, Visit visit) {
    std::size_t start = 0;
    for (std::size_t end = text.find(';'); end != std::string_view::npos; end = text.find(';', start)) {
        visit(text.substr(start, end - start));
        start = end + 1;
    }
    visit(text.substr(start));
}

template <typename IsSeparator, typename Visit>
void forEachPart(std::string_view text, IsSeparator isSeparator, Visit visit) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isSeparator(text[i])) {
            visit(text.substr(start, i - start));
            start = i + 1;
        }
    }
}

// A function object rather than a function, so that the byte loop of forEachPart has it inline.
constexpr auto isPieceSeparator = [](char c) { return c == ',' || c == '\t'; };

// The entries of one line: cut at ";", empty parts dropped, each trimmed (its raw text) and cut
// at "," and tab into trimmed pieces, empty pieces dropped; an entry without pieces is dropped.
// Calls visit(raw, pieces) for each; the pieces are views into the line, in `pieces`, which is
// reused from entry to entry.
template <typename Visit>
void forEachEntry(std::string_view line, std::vector<std::string_view>& pieces, Visit visit) {
    forEachEntryPart(line, [&](std::string_view part) {
        if (part.empty()) return;
        const std::string_view raw = trimmedSpaceAndLineBreaks(part);
        pieces.clear();
        forEachPart(raw, isPieceSeparator, [&](std::string_view piece) {
            const std::string_view trimmed = trimmedSpaceAndLineBreaks(piece);
            if (!trimmed.empty()) pieces.push_back(trimmed);
        });
        if (!pieces.empty()) visit(raw, std::span<const std::string_view>(pieces));
    });
}

// The groups of an entry's pieces: a keyword piece and the match words and amounts after it; a
// modifier with no group before it begins one as its text. Calls visit(text, modifiers).
template <typename Visit>
void forEachGroup(std::span<const std::string_view> pieces, Visit visit) {
    std::size_t start = 0;
    for (std::size_t i = 1; i <= pieces.size(); ++i) {
        if (i < pieces.size() && isModifier(pieces[i])) continue;
        visit(pieces[start], pieces.subspan(start + 1, i - start - 1));
        start = i;
    }
}

// Appends the key of a clean text, `ascii` saying whether it is all ASCII, to `out`.
void appendKeyOfCleanText(std::string_view cleaned, bool ascii, std::string_view matchTypeRaw, std::string& out) {
    if (ascii) {
        // Lower-cased as it is copied, into the storage of `out`.
        const std::size_t start = out.size();
        out.resize(start + cleaned.size());
        std::transform(cleaned.begin(), cleaned.end(), out.begin() + static_cast<std::ptrdiff_t>(start), asciiLower);
    } else {
        out += composedLowercased(std::string(cleaned));
    }
    out += '|';
    out += matchTypeRaw;
}

// How many bytes of the text are `wanted`, eight bytes at a time: a byte of x = word ^ wanted
// is zero just where the text has `wanted`, and the sum below sets the top bit of exactly those
// bytes of x that are not zero; the top bits left clear, moved to the low bits, are added up
// by the multiplication into the highest byte.
std::size_t countBytes(std::string_view text, char wanted) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t pattern = ones * static_cast<unsigned char>(wanted);
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t x = word ^ pattern;
        const std::uint64_t notZero = ((x & low7) + low7) | x;
        const std::uint64_t zeroFlags = (~notZero & ~low7) >> 7;
        count += static_cast<std::size_t>((zeroFlags * ones) >> 56);
    }
    for (; i < text.size(); ++i) count += text[i] == wanted;
    return count;
}

}  // namespace

void keyOfCleanText(std::string_view cleaned, std::string_view matchTypeRaw, std::string& key) {
    key.clear();
    appendKeyOfCleanText(cleaned, isAsciiText(cleaned), matchTypeRaw, key);
}

bool isClean(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    bool afterSpace = true;  // the start counts as one, so a leading space is not clean
    while (offset < length) {
        UChar32 c;
        bool space;
        if (bytes[offset] < 0x80) {
            // Most keywords are ASCII, where only tab to carriage return and the space are.
            c = bytes[offset++];
            space = c == ' ' || (c >= 0x09 && c <= 0x0D);
        } else {
            U8_NEXT(bytes, offset, length, c);
            if (c < 0) return false;
            space = isSpaceOrLineBreak(c);
        }
        if (space) {
            if (c != ' ' || afterSpace) return false;
            afterSpace = true;
        } else {
            afterSpace = false;
        }
    }
    return text.empty() || !afterSpace;
}

std::string clean(std::string_view text) {
    if (isClean(text)) return std::string(text);
    return cleanedCopy(text);
}

std::string cleanedCopy(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    bool pendingSpace = false;
    while (offset < length) {
        const int32_t before = offset;
        UChar32 c;
        U8_NEXT(bytes, offset, length, c);
        if (isSpaceOrLineBreak(c)) {
            pendingSpace = !cleaned.empty();
            continue;
        }
        if (pendingSpace) cleaned += ' ';
        pendingSpace = false;
        if (c < 0) {
            cleaned += "\uFFFD";
        } else {
            cleaned.append(text.substr(static_cast<std::size_t>(before), static_cast<std::size_t>(offset - before)));
        }
    }
    return cleaned;
}

std::string keywordKey(std::string_view text, std::string_view matchTypeRaw) {
    std::string key;
    keywordKey(text, matchTypeRaw, key);
    return key;
}

void keywordKey(std::string_view text, std::string_view matchTypeRaw, std::string& key) {
    if (isClean(text)) {
        keyOfCleanText(text, matchTypeRaw, key);
    } else {
        keyOfCleanText(cleanedCopy(text), matchTypeRaw, key);
    }
}

std::vector<Entry> splitEntries(std::string_view line) {
    std::vector<Entry> entries;
    std::vector<std::string_view> pieces;
    forEachEntry(line, pieces, [&](std::string_view raw, std::span<const std::string_view> entryPieces) {
        entries.push_back(Entry{std::string(raw), std::vector<std::string>(entryPieces.begin(), entryPieces.end())});
    });
    return entries;
}

std::vector<Group> groups(const std::vector<std::string>& pieces) {
    const std::vector<std::string_view> views(pieces.begin(), pieces.end());
    std::vector<Group> result;
    forEachGroup(views, [&](std::string_view text, std::span<const std::string_view> modifiers) {
        result.push_back(Group{std::string(text), std::vector<std::string>(modifiers.begin(), modifiers.end())});
    });
    return result;
}

bool looksLikeAmount(std::string_view piece) {
    std::string_view rest = withoutCurrencySign(piece);
    if (rest.starts_with('-')) rest.remove_prefix(1);
    if (rest.empty()) return false;
    bool sawNumeric = false;
    return allCodePoints(rest,
                         [&](UChar32 c) {
                             if (c == '.') return true;
                             sawNumeric = true;
                             return isNumericCharacter(c);
                         }) &&
           sawNumeric;
}

std::variant<Money, std::string> parseBid(std::string_view piece, const std::string& currency) {
    const std::string_view rest = withoutCurrencySign(piece);
    const auto notMoreThanZero = [&] { return quotedBidReason(piece, " must be more than zero"); };
    if (rest.starts_with('-')) return notMoreThanZero();
    const auto firstPoint = rest.find('.');
    const bool twoPoints =
        firstPoint != std::string_view::npos && rest.find('.', firstPoint + 1) != std::string_view::npos;
    const std::optional<Decimal> value = twoPoints ? std::nullopt : Decimal::parse(rest);
    if (!value) return quotedBidReason(piece, " is not a valid amount");
    if (*value <= Decimal(0)) return notMoreThanZero();
    if (firstPoint != std::string_view::npos && rest.size() - firstPoint - 1 > 2) {
        return quotedBidReason(piece, " has more than 2 decimals");
    }
    return Money(*value, currency);
}

namespace {

// Reads bid pieces in one currency. A pasted list repeats a few amounts many times, so each
// distinct piece is read once; the pieces are views into text that outlives the reader.
class BidReader {
public:
    explicit BidReader(const std::string& currency) : currency_(currency) {}

    const std::variant<Money, std::string>& read(std::string_view piece) {
        auto found = read_.find(piece);
        if (found == read_.end()) found = read_.emplace(piece, parseBid(piece, currency_)).first;
        return found->second;
    }

private:
    const std::string& currency_;
    std::unordered_map<std::string_view, std::variant<Money, std::string>> read_;
};

// What reading a group into a draft came to, when it gave no keyword.
using NoKeyword = std::variant<Reject, Skip>;

// Reads one group into `draft` (text, match type, bid), in place, and says in `asciiText`
// whether the draft's text is all ASCII. A group that gives no keyword says why; `draft` may
// then hold part of it.
std::optional<NoKeyword> buildInto(std::string_view text, std::span<const std::string_view> modifiers,
                                   KeywordMatchType defaultMatchType, BidReader& bids, int maxLength,
                                   KeywordDraft& draft, bool& asciiText) {
    std::optional<KeywordMatchType> matchType;
    if (text.starts_with('[') || text.ends_with(']')) {
        if (!(text.starts_with('[') && text.ends_with(']') && text.size() >= 2))
            return Reject{"unbalanced square brackets"};
        text = text.substr(1, text.size() - 2);
        matchType = KeywordMatchType::exact;
    }

    draft.bid.reset();
    for (const auto modifier : modifiers) {
        if (const auto word = matchWord(modifier)) {
            if (matchType && *matchType != *word) return Reject{"two different match types for one keyword"};
            matchType = word;
            continue;
        }
        if (draft.bid) return Reject{"two bids for one keyword"};
        const auto& parsed = bids.read(modifier);
        if (const auto* reason = std::get_if<std::string>(&parsed)) return Reject{*reason};
        draft.bid = std::get<Money>(parsed);
    }

    const std::optional<AsciiTextFacts> ascii = asciiTextFacts(text);
    // Cleaning keeps ASCII text ASCII; otherwise the cleaned text is asked itself.
    asciiText = ascii.has_value();
    if (ascii ? ascii->clean : isClean(text)) {
        draft.text.assign(text);
    } else {
        draft.text = cleanedCopy(text);
        if (!ascii) asciiText = isAsciiText(draft.text);
    }
    const std::string& cleaned = draft.text;
    if (cleaned.empty()) return Skip{};
    // A text has no more characters than bytes, so only longer texts are counted.
    if (maxLength >= 0 && cleaned.size() > static_cast<std::size_t>(maxLength)) {
        const std::size_t characters = graphemeCount(cleaned);
        if (characters > static_cast<std::size_t>(maxLength)) {
            return Reject{"longer than " + decimalText(maxLength) + " characters (" +
                          decimalText(static_cast<std::int64_t>(characters)) + ")"};
        }
    }
    if (ascii ? ascii->control : containsControlCharacter(cleaned)) return Reject{"contains control characters"};
    if (ascii ? ascii->bracket : containsSquareBracket(cleaned))
        return Reject{"square brackets only go around the whole keyword"};
    draft.matchType = matchType.value_or(defaultMatchType);
    return std::nullopt;
}

}  // namespace

Built build(const Group& group, KeywordMatchType defaultMatchType, const std::string& currency, int maxLength) {
    const std::vector<std::string_view> modifiers(group.modifiers.begin(), group.modifiers.end());
    return build(group.text, modifiers, defaultMatchType, currency, maxLength);
}

Built build(std::string_view text, std::span<const std::string_view> modifiers, KeywordMatchType defaultMatchType,
            const std::string& currency, int maxLength) {
    BidReader bids(currency);
    KeywordDraft draft;
    bool asciiText = false;
    if (std::optional<NoKeyword> none =
            buildInto(text, modifiers, defaultMatchType, bids, maxLength, draft, asciiText)) {
        if (auto* reject = std::get_if<Reject>(&*none)) return std::move(*reject);
        return Skip{};
    }
    return draft;
}

namespace {

// parse() of a text that is well-formed UTF-8; none for any other text.
std::optional<KeywordParseResult> parseWellFormed(std::string_view text, KeywordMatchType defaultMatchType,
                                                  const std::string& currency,
                                                  const std::vector<ExistingKeywordRef>& existing, int maxLength) {
    // Most entries hold one keyword, so counting line ends and ";" sizes the lists and the key table.
    const std::size_t lineEstimate = countBytes(text, '\n') + countBytes(text, ';') + 1;
    KeywordParseResult result;
    result.keywords.reserve(lineEstimate);
    result.keywordLines.reserve(lineEstimate);
    // Keys are about as long as their lines.
    result.keywordKeys.reserve(lineEstimate, text.size() + 8 * lineEstimate);

    // One table answers both questions about a key: does the ad group hold it, and where did
    // its first keyword go (so that a repeat can name the kept text).
    struct Kept {
        bool alreadyThere = false;  // the ad group holds the key
        bool taken = false;         // a keyword of this text has the key
        std::size_t index = 0;      // where that keyword went
    };
    KeywordKeyTable<Kept> keptByKey(lineEstimate + existing.size());
    std::string key;
    for (const auto& ref : existing) {
        keywordKey(ref.text, unicodeUppercased(ref.matchType), key);
        keptByKey.tryEmplace(key, Kept{true, false, 0});
    }

    BidReader bids(currency);
    std::vector<std::string_view> pieces;
    std::int64_t lineNumber = 0;

    // In a long list the slot a key is looked up from is rarely in the cache. So each read
    // keyword has its key made and its slot asked for some keywords before it is looked up:
    // it waits at the end of the keyword list, and `settle` looks the waiting ones up in the
    // order they came, which finds what looking each up at once would.
    struct Waiting {
        std::int64_t line = 0;
        std::uint64_t hash = 0;
        std::size_t keyEnd = 0;     // in waitingKeys
        std::size_t piecesEnd = 0;  // in waitingPieces: the group's text, then its modifiers
    };
    constexpr std::size_t lookAhead = 16;
    std::vector<Waiting> waiting;
    waiting.reserve(lookAhead);
    std::string waitingKeys;
    std::vector<std::string_view> waitingPieces;

    // Repeats and keywords the ad group holds leave the list; the kept ones close up behind
    // the keywords settled before them.
    const auto settle = [&] {
        std::size_t kept = result.keywords.size() - waiting.size();
        std::size_t keyStart = 0;
        std::size_t piecesStart = 0;
        for (std::size_t i = 0, at = kept; i < waiting.size(); ++i, ++at) {
            const Waiting& entry = waiting[i];
            const std::string_view entryKey = std::string_view(waitingKeys).substr(keyStart, entry.keyEnd - keyStart);
            const std::span<const std::string_view> groupPieces(waitingPieces.data() + piecesStart,
                                                                entry.piecesEnd - piecesStart);
            keyStart = entry.keyEnd;
            piecesStart = entry.piecesEnd;
            KeywordDraft& draft = result.keywords[at];
            Kept& seen = *keptByKey.tryEmplace(entryKey, entry.hash).first;
            if (seen.taken) {
                const auto& keptDraft =
                    seen.alreadyThere ? result.alreadyInAdGroup[seen.index] : result.keywords[seen.index];
                result.duplicates.push_back({entry.line, rawGroupText(groupPieces.front(), groupPieces.subspan(1)),
                                             keptDraft.text, std::move(draft.text), draft.matchType});
                continue;
            }
            seen.taken = true;
            if (seen.alreadyThere) {
                seen.index = result.alreadyInAdGroup.size();
                result.alreadyInAdGroup.push_back(std::move(draft));
                result.alreadyLines.push_back(entry.line);
                continue;
            }
            if (at != kept) result.keywords[kept] = std::move(draft);
            seen.index = kept++;
            result.keywordLines.push_back(entry.line);
            result.keywordKeys.push_back(entryKey);
        }
        result.keywords.erase(result.keywords.begin() + static_cast<std::ptrdiff_t>(kept), result.keywords.end());
        waiting.clear();
        waitingKeys.clear();
        waitingPieces.clear();
    };
    // Each group is read straight into the end of the keyword list, where most stay.
    const auto take = [&](std::string_view groupText, std::span<const std::string_view> modifiers) {
        KeywordDraft& draft = result.keywords.emplace_back();
        bool asciiText = false;
        if (std::optional<NoKeyword> none =
                buildInto(groupText, modifiers, defaultMatchType, bids, maxLength, draft, asciiText)) {
            result.keywords.pop_back();
            if (auto* reject = std::get_if<Reject>(&*none))
                result.rejected.push_back({lineNumber, rawGroupText(groupText, modifiers), std::move(reject->reason)});
            return;
        }
        // The key is made straight into the waiting keys.
        const std::size_t keyStart = waitingKeys.size();
        appendKeyOfCleanText(draft.text, asciiText, rawValueView(draft.matchType), waitingKeys);
        const std::uint64_t hash = KeywordKeyTable<Kept>::hashOf(std::string_view(waitingKeys).substr(keyStart));
        keptByKey.prefetch(hash);
        waitingPieces.push_back(groupText);
        waitingPieces.insert(waitingPieces.end(), modifiers.begin(), modifiers.end());
        waiting.push_back({lineNumber, hash, waitingKeys.size(), waitingPieces.size()});
        if (waiting.size() == lookAhead) settle();
    };
    const bool wellFormed = forEachWellFormedLine(text, [&](std::string_view line) {
        ++lineNumber;
        forEachEntry(line, pieces, [&](std::string_view, std::span<const std::string_view> entryPieces) {
            forEachGroup(entryPieces, take);
        });
    });
    if (!wellFormed) return std::nullopt;
    settle();
    // A repeat never reaches the keyword list, so its keys are all different.
    result.keywordKeys.markDistinct();
    return result;
}

}  // namespace

KeywordParseResult parse(std::string_view text, KeywordMatchType defaultMatchType, const std::string& currency,
                         const std::vector<ExistingKeywordRef>& existing, int maxLength) {
    if (std::optional<KeywordParseResult> result =
            parseWellFormed(text, defaultMatchType, currency, existing, maxLength))
        return std::move(*result);
    // Every returned text is a substring of the text read, so ill-formed bytes are repaired
    // once and the repaired text is read instead.
    const std::string repaired = toUTF8(toUnicode(text));
    return parseWellFormed(repaired, defaultMatchType, currency, existing, maxLength).value_or(KeywordParseResult{});
}

}  // namespace zentor::KeywordListParser

namespace zentor {

std::vector<SkippedLine> skippedLines(const std::vector<KeywordDuplicate>& duplicates) {
    std::vector<SkippedLine> skips;
    skips.reserve(duplicates.size());
    for (const auto& duplicate : duplicates) {
        skips.push_back(
            {duplicate.line, duplicate.text.empty() ? duplicate.keptText : duplicate.text, duplicate.matchType});
    }
    return skips;
}

}  // namespace zentor
