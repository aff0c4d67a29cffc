#pragma once

#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/KeywordKeyList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentor {

// A pasted entry that was not taken, with why.
struct KeywordRejection {
    std::int64_t line = 0;  // counting from 1
    std::string raw{};      // the entry's group as typed: first piece and modifiers joined with ", "
    std::string reason{};

    friend bool operator==(const KeywordRejection&, const KeywordRejection&) = default;
};

// A pasted entry whose keyword repeats one earlier in the same text.
struct KeywordDuplicate {
    std::int64_t line = 0;
    std::string raw{};
    std::string keptText{};  // cleaned text of the earlier occurrence that is kept
    std::string text{};      // cleaned text of the repeat
    KeywordMatchType matchType = KeywordMatchType::exact;

    friend bool operator==(const KeywordDuplicate&, const KeywordDuplicate&) = default;
};

// One line of the skip lists the create sheets show.
struct SkippedLine {
    std::int64_t line = 0;
    std::string text{};
    KeywordMatchType matchType = KeywordMatchType::exact;

    friend bool operator==(const SkippedLine&, const SkippedLine&) = default;
};

// Skip lines for repeats: the repeat's text, or its kept text when the repeat's is empty.
std::vector<SkippedLine> skippedLines(const std::vector<KeywordDuplicate>& duplicates);

// Skip lines pairing drafts with their lines position by position; the shorter list decides.
template <typename Draft>
std::vector<SkippedLine> skippedLines(const std::vector<Draft>& drafts, const std::vector<std::int64_t>& lines) {
    std::vector<SkippedLine> skips;
    const std::size_t count = std::min(drafts.size(), lines.size());
    skips.reserve(count);
    for (std::size_t i = 0; i < count; ++i) skips.push_back({lines[i], drafts[i].text, drafts[i].matchType});
    return skips;
}

struct KeywordParseResult {
    std::vector<KeywordDraft> keywords{};  // new, in order of first appearance
    std::vector<KeywordRejection> rejected{};
    std::vector<KeywordDuplicate> duplicates{};
    std::vector<KeywordDraft> alreadyInAdGroup{};  // match an existing keyword
    std::vector<std::int64_t> keywordLines{};      // line of each of `keywords`
    std::vector<std::int64_t> alreadyLines{};      // line of each of `alreadyInAdGroup`
    // KeywordListParser::keywordKey of each of `keywords`, made while parsing, so that the
    // validator need not make them again (see PlannedAdGroup::keywordKeys).
    KeywordKeyList keywordKeys{};

    std::vector<SkippedLine> duplicateSkips() const { return skippedLines(duplicates); }
    std::vector<SkippedLine> alreadySkips() const { return skippedLines(alreadyInAdGroup, alreadyLines); }

    friend bool operator==(const KeywordParseResult&, const KeywordParseResult&) = default;
};

}  // namespace zentor
