#include "ZentorCore/drill/KeywordStatusIndex.h"

namespace zentor {

KeywordStatusIndex::KeywordStatusIndex(const std::vector<KeywordRankStatus>& statuses, bool daily) : daily_(daily) {
    byKeyword_.reserve(statuses.size());
    for (const KeywordRankStatus& status : statuses) {
        std::vector<const KeywordRankStatus*>& kept = byKeyword_[status.keywordId];
        if (daily || kept.empty()) {
            kept.push_back(&status);
            continue;
        }
        const KeywordRankStatus* current = kept.front();
        if (status.rank && (!current->rank || *status.rank < *current->rank)) kept.front() = &status;
    }
}

const std::vector<const KeywordRankStatus*>* KeywordStatusIndex::find(std::int64_t keywordId) const {
    const auto found = byKeyword_.find(keywordId);
    return found == byKeyword_.end() ? nullptr : &found->second;
}

}  // namespace zentor
