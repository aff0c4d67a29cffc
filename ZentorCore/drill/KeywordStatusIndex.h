#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zentor {

// Per keyword id the rank statuses its row reads: without daily numbers the one with the
// lowest rank (an unranked one only when it came first, the earlier on a tie); with them, all
// of them in their order. It points into the statuses it was made from, which must outlive it
// unchanged; a rank check holds tens of thousands, so a screen keeps one index per result.
class KeywordStatusIndex {
public:
    KeywordStatusIndex(const std::vector<KeywordRankStatus>& statuses, bool daily);

    bool daily() const { return daily_; }
    // Null when the keyword has no status.
    const std::vector<const KeywordRankStatus*>* find(std::int64_t keywordId) const;

private:
    bool daily_;
    std::unordered_map<std::int64_t, std::vector<const KeywordRankStatus*>> byKeyword_;
};

// Both indexes of one list of statuses, made together where the list arrives (a worker), so
// that no screen makes them on the main thread. Each index keeps the statuses alive.
struct KeywordStatusIndexes {
    std::shared_ptr<const std::vector<KeywordRankStatus>> statuses;  // what they index
    std::shared_ptr<const KeywordStatusIndex> best;                  // without daily numbers
    std::shared_ptr<const KeywordStatusIndex> all;                   // with them

    static KeywordStatusIndexes of(std::shared_ptr<const std::vector<KeywordRankStatus>> statuses);
    // The index of that mode when these are the indexes of exactly `statuses`; else null.
    const KeywordStatusIndex* of(const std::vector<KeywordRankStatus>& statuses, bool daily) const;
};

}  // namespace zentor
