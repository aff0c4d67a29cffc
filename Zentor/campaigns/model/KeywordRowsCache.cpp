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
                                       const std::function<void()>& makeAside, std::size_t expected) {
    const bool sameScreenKept = basis_ && all_ && basis_->sameScreen(basis);
    if (basis_ && all_ && basis_->is(basis)) {
        // Back to what is kept: rows still being made are for something no longer asked for.
        pending_.reset();
    } else if (makeAside && sameScreenKept && all_->rows->size() >= asideFrom_) {
        if (!pending_ || !pending_->is(basis)) {
            pending_.emplace(basis);
            makeAside();
        }
    } else if (makeAside && !sameScreenKept && expected >= firstAsideFrom_) {
        // Nothing of this screen is kept to show meanwhile, and making its rows here would
        // pause the window: they are made aside, and no row shows until they are taken.
        if (!pending_ || !pending_->is(basis)) {
            clear();
            pending_.emplace(basis);
            makeAside();
        }
        static const PickedDrillRows none{std::make_shared<const std::vector<DrillRow>>(), nullptr};
        return none;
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
    const auto ofThat = [&](const std::optional<HeldBasis>& held) {
        return held && campaignId && held->campaignId == *campaignId && held->adGroupId == adGroupId;
    };
    // Rows still being made for that screen count as its rows.
    if (ofThat(basis_) || (!basis_ && ofThat(pending_))) return;
    clear();
}

}  // namespace zentor
