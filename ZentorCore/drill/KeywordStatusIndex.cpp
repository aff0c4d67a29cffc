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

namespace {

// An index and the statuses it points into, freed together.
struct HeldIndex {
    std::shared_ptr<const std::vector<KeywordRankStatus>> statuses;
    KeywordStatusIndex index;
};

std::shared_ptr<const KeywordStatusIndex> heldIndex(
    const std::shared_ptr<const std::vector<KeywordRankStatus>>& statuses, bool daily) {
    auto held = std::make_shared<const HeldIndex>(HeldIndex{statuses, KeywordStatusIndex(*statuses, daily)});
    return std::shared_ptr<const KeywordStatusIndex>(held, &held->index);
}

}  // namespace

KeywordStatusIndexes KeywordStatusIndexes::of(std::shared_ptr<const std::vector<KeywordRankStatus>> statuses) {
    if (!statuses) return {};
    KeywordStatusIndexes made;
    made.best = heldIndex(statuses, false);
    made.all = heldIndex(statuses, true);
    made.statuses = std::move(statuses);
    return made;
}

const KeywordStatusIndex* KeywordStatusIndexes::of(const std::vector<KeywordRankStatus>& list, bool daily) const {
    if (statuses.get() != &list) return nullptr;
    return daily ? all.get() : best.get();
}

}  // namespace zentor
