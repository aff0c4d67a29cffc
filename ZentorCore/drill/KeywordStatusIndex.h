#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentor {

// Per keyword id the rank statuses its row reads: without daily numbers the one with the
// lowest rank (an unranked one only when it came first, the earlier on a tie); with them, all
// of them in their order. It points into the statuses it was made from, which must outlive it
// unchanged; a rank check holds tens of thousands, so a screen keeps one index per result.
//
// Flat sorted arrays rather than a map of small vectors: a pointer per status and twelve bytes
// per keyword, against a node, a bucket and an allocation per keyword.
class KeywordStatusIndex {
public:
    KeywordStatusIndex(const std::vector<KeywordRankStatus>& statuses, bool daily);

    bool daily() const { return daily_; }
    // Empty when the keyword has no status.
    std::span<const KeywordRankStatus* const> find(std::int64_t keywordId) const;

private:
    bool daily_;
    std::vector<std::int64_t> keywordIds_;  // ascending, each once
    // Where each keyword's statuses begin in statuses_, and one past the last; empty without
    // daily numbers, where each keyword has exactly one.
    std::vector<std::uint32_t> starts_;
    std::vector<const KeywordRankStatus*> statuses_;
};

// The indexes of one list of statuses. The one a screen reads as a rule (without daily numbers)
// is made with them, where the list arrives (a worker), so that no screen makes it on the main
// thread; the other is made when first asked for, once for every copy of these indexes. The
// indexes keep the statuses they were made from alive.
struct KeywordStatusIndexes {
    std::shared_ptr<const std::vector<KeywordRankStatus>> statuses;  // what they index

    static KeywordStatusIndexes of(std::shared_ptr<const std::vector<KeywordRankStatus>> statuses);
    // The index of that mode when these are the indexes of exactly `statuses`; else null. May
    // make it, from any thread.
    const KeywordStatusIndex* of(const std::vector<KeywordRankStatus>& statuses, bool daily) const;
    // Whether the index of that mode has been made (the other waits until asked for).
    bool made(bool daily) const;
    // All these hold, to be let go of elsewhere (freeing a large check's indexes takes a
    // moment); null when they hold nothing. These are empty after.
    std::shared_ptr<const void> release();

private:
    struct Made;
    std::shared_ptr<Made> made_;
};

}  // namespace zentor
