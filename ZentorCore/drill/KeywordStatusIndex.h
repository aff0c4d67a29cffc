#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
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

}  // namespace zentor
