#pragma once

#include <QPointer>

#include "Zentor/session/BidTruth.h"

namespace zentor {

class AppSession;

// Where a live read-back writes what Apple reported: the session's campaigns model, its
// shown result and its bid history. Main thread; a session that is gone takes nothing.
class SessionBidSink : public BidTruth::Sink {
public:
    explicit SessionBidSink(AppSession* session);

    void applyToCampaigns(const std::map<std::int64_t, Money>& bids) override;
    void applyVerifiedBids(const std::map<std::int64_t, Money>& bids) override;
    void recordChanges(const std::vector<BidChangeResult>& accepted,
                       const std::map<std::int64_t, EntryVerification>& verifications,
                       const std::map<std::int64_t, std::string>& stamps,
                       const std::set<std::int64_t>& writtenIds) override;

private:
    QPointer<AppSession> session_;
};

}  // namespace zentor
