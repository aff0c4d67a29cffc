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
    return sameScreen(basis) && rank.is(basis.rank) && daily.is(basis.daily) &&
           testBidGeneration == basis.testBidGeneration;
}

bool KeywordRowsCache::HeldBasis::sameScreen(const Basis& basis) const {
    return tree.is(basis.tree) && joinGeneration == basis.joinGeneration && campaignId == basis.campaignId &&
           adGroupId == basis.adGroupId;
}

PickedDrillRows KeywordRowsCache::rows(const Basis& basis, const Choice& choice,
                                       const std::function<AllRows()>& makeAll,
                                       const std::function<PickedDrillRows(const AllRows&)>& pick,
                                       const std::function<void()>& makeAside) {
    if (basis_ && all_ && basis_->is(basis)) {
        // Back to what is kept: rows still being made are for something no longer asked for.
        pending_.reset();
    } else if (makeAside && basis_ && all_ && basis_->sameScreen(basis) && all_->rows->size() >= asideFrom_) {
        if (!pending_ || !pending_->is(basis)) {
            pending_.emplace(basis);
            makeAside();
        }
    } else {
        // The rows made before go first: two campaigns' rows need not be held at once.
        clear();
        all_ = makeAll();
        basis_.emplace(basis);
    }
    if (choice_ == choice && shown_) return *shown_;
    shown_ = pick(*all_);
    choice_ = choice;
    return *shown_;
}

bool KeywordRowsCache::take(const Basis& basis, AllRows all) {
    if (!pending_ || !pending_->is(basis)) return false;
    pending_.reset();
    all_ = std::move(all);
    basis_.emplace(basis);
    choice_.reset();
    shown_.reset();
    return true;
}

void KeywordRowsCache::clear() {
    pending_.reset();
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
