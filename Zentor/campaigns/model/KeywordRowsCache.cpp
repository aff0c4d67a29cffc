#include "Zentor/campaigns/model/KeywordRowsCache.h"

namespace zentor {

KeywordRowsCache::HeldBasis::HeldBasis(const Basis& basis)
    : tree(basis.tree),
      joinGeneration(basis.joinGeneration),
      rank(basis.rank),
      daily(basis.daily),
      testBidGeneration(basis.testBidGeneration),
      campaignId(basis.campaignId),
      adGroupId(basis.adGroupId) {}

bool KeywordRowsCache::HeldBasis::is(const Basis& basis) const {
    return tree.is(basis.tree) && joinGeneration == basis.joinGeneration && rank.is(basis.rank) &&
           daily.is(basis.daily) && testBidGeneration == basis.testBidGeneration && campaignId == basis.campaignId &&
           adGroupId == basis.adGroupId;
}

PickedDrillRows KeywordRowsCache::rows(const Basis& basis, const Choice& choice,
                                       const std::function<AllRows()>& makeAll,
                                       const std::function<PickedDrillRows(const AllRows&)>& pick) {
    if (!basis_ || !all_ || !basis_->is(basis)) {
        // The rows made before go first: two campaigns' rows need not be held at once.
        clear();
        all_ = makeAll();
        basis_.emplace(basis);
    } else if (choice_ == choice && shown_) {
        return *shown_;
    }
    shown_ = pick(*all_);
    choice_ = choice;
    return *shown_;
}

void KeywordRowsCache::clear() {
    basis_.reset();
    all_.reset();
    choice_.reset();
    shown_.reset();
}

void KeywordRowsCache::keepOnly(std::optional<std::int64_t> campaignId, std::optional<std::int64_t> adGroupId) {
    if (basis_ && campaignId && basis_->campaignId == *campaignId && basis_->adGroupId == adGroupId) return;
    clear();
}

}  // namespace zentor
