#include "ZentorCore/creation/NegativeConflicts.h"

#include "ZentorCore/creation/CreationWording.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/Unicode.h"

#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace zentor {

namespace {

std::string conflictKey(std::string_view text) { return composedLowercased(KeywordListParser::clean(text)); }

// The distinct words of a cleaned key (words are separated by single spaces).
std::unordered_set<std::string_view> wordsOf(std::string_view key) {
    std::unordered_set<std::string_view> words;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= key.size(); ++i) {
        if (i < key.size() && key[i] != ' ') continue;
        if (i > start) words.insert(key.substr(start, i - start));
        start = i + 1;
    }
    return words;
}

struct PreparedKeyword {
    std::string key;
    std::string matchType;  // upper-cased
    std::unordered_set<std::string_view> words;
};

}  // namespace

std::vector<NegativeConflict> NegativeConflicts::find(const std::vector<NegativeKeywordDraft>& negatives,
                                                      const std::vector<ExistingKeywordRef>& keywords) {
    // Each keyword is prepared once and indexed by key (exact negatives) and by word (broad
    // negatives), so a long list never costs negatives × keywords. Index lists hold keyword
    // positions in ascending order, which keeps the keywords of one negative in input order.
    std::vector<PreparedKeyword> prepared;
    prepared.reserve(keywords.size());
    for (const auto& keyword : keywords) {
        prepared.push_back({conflictKey(keyword.text), unicodeUppercased(keyword.matchType), {}});
    }
    std::unordered_map<std::string_view, std::vector<std::size_t>> byKey;
    std::unordered_map<std::string_view, std::vector<std::size_t>> byWord;
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        prepared[i].words = wordsOf(prepared[i].key);
        byKey[prepared[i].key].push_back(i);
        for (auto word : prepared[i].words) byWord[word].push_back(i);
    }

    std::vector<NegativeConflict> conflicts;
    std::set<std::tuple<std::string, KeywordMatchType, std::string, std::string>> recorded;
    const std::vector<std::size_t> none;
    for (const auto& negative : negatives) {
        const std::string key = conflictKey(negative.text);
        if (key.empty()) continue;
        const auto words = wordsOf(key);

        const std::vector<std::size_t>* candidates = &none;
        if (negative.matchType == KeywordMatchType::exact) {
            if (auto found = byKey.find(key); found != byKey.end()) candidates = &found->second;
        } else {
            // Only keywords holding the negative's rarest word can hold all of its words.
            bool first = true;
            for (auto word : words) {
                auto found = byWord.find(word);
                const auto* list = found == byWord.end() ? &none : &found->second;
                if (first || list->size() < candidates->size()) candidates = list;
                first = false;
            }
        }

        for (std::size_t index : *candidates) {
            const auto& keyword = prepared[index];
            if (negative.matchType == KeywordMatchType::broad) {
                bool all = true;
                for (auto word : words) all = all && keyword.words.contains(word);
                if (!all) continue;
            }
            if (!recorded.emplace(key, negative.matchType, keyword.key, keyword.matchType).second) continue;
            conflicts.push_back({negative, keywords[index].text, keywords[index].matchType});
        }
    }
    return conflicts;
}

std::size_t NegativeConflicts::blockingNegativeCount(const std::vector<NegativeConflict>& conflicts) {
    std::set<std::pair<std::string, KeywordMatchType>> distinct;
    for (const auto& conflict : conflicts)
        distinct.emplace(conflictKey(conflict.negative.text), conflict.negative.matchType);
    return distinct.size();
}

std::string negativeConflictHeadline(std::size_t blocking) {
    return decimalText(static_cast<std::int64_t>(blocking)) + " of these would stop your own keywords from showing";
}

}  // namespace zentor
