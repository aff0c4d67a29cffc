/*
 * Builds a sorted lookup from keyword id to rank statuses and shares it between copies and
 * threads. The constructor sorts positions by keyword and fills parallel arrays, which find then
 * searches by bisection. KeywordStatusIndexes holds one lazily made index per mode in a shared
 * Made, next to the list that the indexes point into.
 */
#include "ZentorCore/drill/KeywordStatusIndex.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace zentor {

KeywordStatusIndex::KeywordStatusIndex(const std::vector<KeywordRankStatus>& statuses, bool daily) : daily_(daily) {
    // Positions ordered by keyword, each keyword's in their order in the list.
    std::vector<std::pair<std::int64_t, std::uint32_t>> order;
    order.reserve(statuses.size());
    for (std::size_t at = 0; at < statuses.size(); ++at)
        order.emplace_back(statuses[at].keywordId, static_cast<std::uint32_t>(at));
    // Pairs compare by position when ids are equal, so a plain sort keeps each keyword's list
    // order.
    std::sort(order.begin(), order.end());

    std::size_t keywords = 0;
    for (std::size_t at = 0; at < order.size(); ++at) {
        if (at == 0 || order[at].first != order[at - 1].first) ++keywords;
    }
    keywordIds_.reserve(keywords);
    statuses_.reserve(daily ? order.size() : keywords);
    if (daily) starts_.reserve(keywords + 1);
    for (const auto& [keywordId, at] : order) {
        const KeywordRankStatus* status = &statuses[at];
        const bool first = keywordIds_.empty() || keywordIds_.back() != keywordId;
        if (first) {
            keywordIds_.push_back(keywordId);
            // Daily statuses for keywords 7, 7, 9 give starts 0, 2 and the closing 3, so find(9)
            // spans 2 to 3.
            if (daily) starts_.push_back(static_cast<std::uint32_t>(statuses_.size()));
        }
        if (daily || first) {
            statuses_.push_back(status);
            continue;
        }
        const KeywordRankStatus*& current = statuses_.back();
        // Sorting put a keyword's statuses side by side, so the last kept one is its own. The
        // strict comparison keeps the earlier on a tie: unranked, 5, 3, 3 ends at the first 3.
        if (status->rank && (!current->rank || *status->rank < *current->rank)) current = status;
    }
    // The closing entry lets find read at + 1 for the last keyword too.
    if (daily) starts_.push_back(static_cast<std::uint32_t>(statuses_.size()));
}

std::span<const KeywordRankStatus* const> KeywordStatusIndex::find(std::int64_t keywordId) const {
    const auto found = std::lower_bound(keywordIds_.begin(), keywordIds_.end(), keywordId);
    if (found == keywordIds_.end() || *found != keywordId) return {};
    const auto at = static_cast<std::size_t>(found - keywordIds_.begin());
    if (!daily_) return {&statuses_[at], 1};
    return {statuses_.data() + starts_[at], statuses_.data() + starts_[at + 1]};
}

// The statuses and each mode's index, made at most once.
struct KeywordStatusIndexes::Made {
    std::shared_ptr<const std::vector<KeywordRankStatus>> statuses;
    struct Mode {
        std::once_flag once;
        std::optional<KeywordStatusIndex> index;
        std::atomic<bool> ready{false};
    };
    Mode best;  // without daily numbers
    Mode all;   // with them

    const KeywordStatusIndex& index(bool daily) {
        Mode& mode = daily ? all : best;
        // Threads asking together wait for one build; if it throws, the next call tries again.
        std::call_once(mode.once, [&] {
            mode.index.emplace(*statuses, daily);
            // Set last, so made() can answer without touching an index still being built.
            mode.ready.store(true);
        });
        return *mode.index;
    }
};

KeywordStatusIndexes KeywordStatusIndexes::of(std::shared_ptr<const std::vector<KeywordRankStatus>> statuses) {
    if (!statuses) return {};
    KeywordStatusIndexes made;
    made.made_ = std::make_shared<Made>();
    made.made_->statuses = statuses;
    made.made_->index(false);
    made.statuses = std::move(statuses);
    return made;
}

const KeywordStatusIndex* KeywordStatusIndexes::of(const std::vector<KeywordRankStatus>& list, bool daily) const {
    // Compared by address: an equal copy of the list gets null, as the index points into this one.
    if (!made_ || statuses.get() != &list) return nullptr;
    return &made_->index(daily);
}

bool KeywordStatusIndexes::made(bool daily) const { return made_ && (daily ? made_->all : made_->best).ready.load(); }

std::shared_ptr<const void> KeywordStatusIndexes::release() {
    if (!made_ && !statuses) return nullptr;
    using Held = std::pair<std::shared_ptr<Made>, std::shared_ptr<const std::vector<KeywordRankStatus>>>;
    // The untyped pointer still destroys the pair properly, and other copies of these indexes keep
    // their share.
    auto held = std::make_shared<const Held>(std::move(made_), std::move(statuses));
    made_.reset();
    statuses.reset();
    return held;
}

}  // namespace zentor
