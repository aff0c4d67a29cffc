#pragma once

#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillSearch.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/OrderedDrillRows.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

struct CheckResult;
class DailyShareIndex;

// The keyword rows of the screen last shown, kept while what they were made from stays: a
// sort hands out the same rows again, and a search or a status filter picks positions in rows
// already made instead of making or copying any row. Results and trees are recognised through
// weak pointers, so that a freed one is never taken for a new one made at its address.
class KeywordRowsCache {
public:
    // What every keyword row of a campaign (or of one of its ad groups) is made from.
    struct Basis {
        std::shared_ptr<const std::optional<DrillDownResult>> tree;
        std::uint64_t joinGeneration = 0;  // of the RevenueCat figures joined in
        std::shared_ptr<const CheckResult> rank;
        std::shared_ptr<const DailyShareIndex> daily;
        std::uint64_t testBidGeneration = 0;
        std::int64_t campaignId = 0;
        std::optional<std::int64_t> adGroupId;
    };
    // Which of those rows show.
    struct Choice {
        std::string search;
        StatusFilter status = StatusFilter::all;
        bool masked = false;
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    // Every keyword's row, in the order of `found`, which points into `campaign`.
    struct AllRows {
        std::shared_ptr<const CampaignNode> campaign;
        std::vector<KeywordHitRef> found;
        SharedDrillRows rows;
    };

    // The kept rows when basis and choice are the ones last asked for; else rows picked from
    // the kept ones by `pick` when only the choice changed; else rows picked from what
    // `makeAll` makes.
    //
    // With `makeAside`, many kept rows of the same screen (the same tree, figures, campaign
    // and ad group) whose rank, daily numbers or test bids changed are not made again here:
    // `makeAside` is called once for the new basis, to make them away from the caller and
    // hand them to take(); until then the kept rows stay shown. A screen none of whose rows are
    // kept, with `expected` rows or more (setFirstAsideFrom), has its rows made aside the same
    // way; until they are taken no rows show and awaitingFirst() holds.
    PickedDrillRows rows(const Basis& basis, const Choice& choice, const std::function<AllRows()>& makeAll,
                         const std::function<PickedDrillRows(const AllRows&)>& pick,
                         const std::function<void()>& makeAside = {}, std::size_t expected = 0);
    // Keeps the rows made aside for `basis` when they are still the ones awaited; false when
    // something else was asked for since (they are of no use then).
    bool take(const Basis& basis, AllRows all);
    // Whether rows are being made aside.
    bool awaiting() const { return pending_.has_value(); }
    // Whether rows are being made aside and none are kept to show meanwhile.
    bool awaitingFirst() const { return pending_.has_value() && !all_; }
    // From how many kept rows a change is made aside.
    void setAsideFrom(std::size_t rows) { asideFrom_ = rows; }
    // From how many rows a screen's first rows are made aside.
    void setFirstAsideFrom(std::size_t rows) { firstAsideFrom_ = rows; }
    // Lets go of every kept row (a new tree is shown: the old one need not live on here).
    void clear();
    // Lets go of the kept rows unless they are those of that campaign's keywords, or of one of
    // its ad group's keywords (null: of all of them); null campaign: whatever they are.
    void keepOnly(std::optional<std::int64_t> campaignId, std::optional<std::int64_t> adGroupId);

private:
    template <typename T>
    struct Held {
        std::weak_ptr<const T> weak;
        bool present = false;
        explicit Held(const std::shared_ptr<const T>& value) : weak(value), present(value != nullptr) {}
        bool is(const std::shared_ptr<const T>& value) const {
            return present ? value && weak.lock() == value : value == nullptr;
        }
    };
    struct HeldBasis {
        Held<std::optional<DrillDownResult>> tree;
        std::uint64_t joinGeneration;
        Held<CheckResult> rank;
        Held<DailyShareIndex> daily;
        std::uint64_t testBidGeneration;
        std::int64_t campaignId;
        std::optional<std::int64_t> adGroupId;

        explicit HeldBasis(const Basis& basis);
        bool is(const Basis& basis) const;
        // The same keywords, whatever their rank, daily numbers and test bids.
        bool sameScreen(const Basis& basis) const;
    };

    std::optional<HeldBasis> basis_;
    std::optional<HeldBasis> pending_;  // made aside, not yet taken
    // A table of this many rows is made again in a few tens of milliseconds: beyond it the
    // window would pause.
    std::size_t asideFrom_ = 4000;
    std::size_t firstAsideFrom_ = 4000;
    std::optional<AllRows> all_;
    std::optional<Choice> choice_;
    std::optional<PickedDrillRows> shown_;
};

}  // namespace zentor
