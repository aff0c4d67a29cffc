/*
 * Passes what a read-back brought on to one session: bids to its campaigns tree and to the session
 * itself, accepted changes to its bid history. The session is held through a QPointer that turns
 * null when the session is destroyed, so each call tests it first.
 */
#include "Zentor/session/SessionBidSink.h"

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/SessionBids.h"

namespace zentor {

void SessionBidSink::applyToCampaigns(const std::map<std::int64_t, Money>& bids) {
    if (!session_) return;
    CampaignsModel* campaigns = session_->campaigns();
    std::set<std::int64_t> ids;
    for (const auto& [id, bid] : bids) ids.insert(id);
    // Only the ids in `bids` are taken off the test bids. The tree takes the new bids before
    // publishing and saving, so both carry them.
    campaigns->testBids()->remove(ids);
    campaigns->tree()->applyBids(bids);
    campaigns->tree()->publishResult();
    // A restore, in this run or the next, shows the bids Apple now holds.
    campaigns->tree()->saveCache();
}

void SessionBidSink::applyVerifiedBids(const std::map<std::int64_t, Money>& bids) {
    if (session_) session_->applyVerifiedBids(bids);
}

void SessionBidSink::recordChanges(const std::vector<BidChangeResult>& accepted,
                                   const std::map<std::int64_t, EntryVerification>& verifications,
                                   const std::map<std::int64_t, std::string>& stamps,
                                   const std::set<std::int64_t>& writtenIds) {
    if (session_) session_->bids()->recordVerified(accepted, verifications, stamps, writtenIds);
}

SessionBidSink::SessionBidSink(AppSession* session) : session_(session) {}

}  // namespace zentor
