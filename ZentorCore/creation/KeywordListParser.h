#pragma once

#include "ZentorCore/api/ExistingKeywordRef.h"
#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/KeywordParseResult.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zentor {

// Turns a pasted keyword list into drafts and explains every entry it did not take. Text
// may come from anywhere: it never throws, runs in time linear in the text, and everything
// it returns is valid UTF-8 (ill-formed bytes become U+FFFD).
namespace KeywordListParser {

struct Entry {
    std::string raw{};                  // the entry, trimmed
    std::vector<std::string> pieces{};  // cut at "," and tab, trimmed, empties dropped

    friend bool operator==(const Entry&, const Entry&) = default;
};

struct Group {
    std::string text{};                    // the piece naming the keyword
    std::vector<std::string> modifiers{};  // match words and amounts, in order

    friend bool operator==(const Group&, const Group&) = default;
};

struct Reject {
    std::string reason;
    friend bool operator==(const Reject&, const Reject&) = default;
};
struct Skip {
    friend bool operator==(const Skip&, const Skip&) = default;
};
using Built = std::variant<Reject, KeywordDraft, Skip>;

KeywordParseResult parse(std::string_view text, KeywordMatchType defaultMatchType, const std::string& currency,
                         const std::vector<ExistingKeywordRef>& existing, int maxLength);

// The one normalisation of keyword text: runs of white space and line breaks become one
// space, none at either end.
std::string clean(std::string_view text);

// Whether clean(text) gives the text back unchanged (valid UTF-8, single spaces only between words).
bool isClean(std::string_view text);
// clean(text) for a text that isClean() has already found not clean, without asking again.
std::string cleanedCopy(std::string_view text);

// The comparison key of a keyword: cleaned, lower-cased, composed, then "|" and the match type.
std::string keywordKey(std::string_view text, std::string_view matchTypeRaw);
// The same key written into `key`, reusing its storage (for building many keys in a row).
void keywordKey(std::string_view text, std::string_view matchTypeRaw, std::string& key);
// keywordKey of a text that isClean() already found clean (or clean() gave), without asking again.
void keyOfCleanText(std::string_view cleaned, std::string_view matchTypeRaw, std::string& key);

std::vector<Entry> splitEntries(std::string_view line);
std::vector<Group> groups(const std::vector<std::string>& pieces);
bool looksLikeAmount(std::string_view piece);
// A Money with two decimals in `currency`, or the reason the piece is not a bid.
std::variant<Money, std::string> parseBid(std::string_view piece, const std::string& currency);
Built build(const Group& group, KeywordMatchType defaultMatchType, const std::string& currency, int maxLength);
Built build(std::string_view text, std::span<const std::string_view> modifiers, KeywordMatchType defaultMatchType,
            const std::string& currency, int maxLength);

}  // namespace KeywordListParser

}  // namespace zentor
