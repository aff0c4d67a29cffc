#pragma once

#include "ZentorCore/api/Keyword.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/bids/BidVerdict.h"
#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zentor {

// After a live apply the sheets ask Apple what it now holds rather than trusting their own
// request. The steps are split by thread: which campaigns to read and what to write back are
// decided on the main thread, the keyword reads run on the worker pool.
namespace BidTruth {

// What the campaign reads returned: every keyword id seen, the own bids and Apple's stamps.
struct ReadBack {
    std::set<std::int64_t> seen;
    std::map<std::int64_t, Money> fresh;
    std::map<std::int64_t, std::string> stamps;
};

// Where the read-back writes what Apple reported (the campaigns model and the session).
class Sink {
public:
    virtual ~Sink() = default;
    // The campaigns model: drop these test bids, write the bids into the loaded keywords,
    // publish its result again and save its drill cache.
    virtual void applyToCampaigns(const std::map<std::int64_t, Money>& bids) = 0;
    // The session's shown result takes the bids (it ignores an empty map).
    virtual void applyVerifiedBids(const std::map<std::int64_t, Money>& bids) = 0;
    // One bid-history update: record the changes with their verification, then put Apple's
    // stamps on the newest entries of `writtenIds`, and write the file once.
    virtual void recordChanges(const std::vector<BidChangeResult>& accepted,
                               const std::map<std::int64_t, EntryVerification>& verifications,
                               const std::map<std::int64_t, std::string>& stamps,
                               const std::set<std::int64_t>& writtenIds) = 0;
};

// The campaigns to re-read, ascending: those the campaigns model holds the keywords in, the
// changes' own campaign ids and those of the shown rank statuses of the changed keywords.
std::vector<std::int64_t> campaignsToRead(const std::vector<BidChange>& changes,
                                          const std::set<std::int64_t>& loadedCampaignIds,
                                          const std::vector<KeywordRankStatus>& shownStatuses);

// The changed keyword ids in change order.
std::vector<std::int64_t> changedIds(const std::vector<BidChange>& changes);

// Reads the campaigns one after another. A campaign whose read throws is skipped; its
// keywords stay unseen. A keyword returned twice takes the later read. Blocking.
ReadBack readCampaigns(const std::vector<std::int64_t>& campaignIds,
                       const std::function<std::vector<Keyword>(std::int64_t campaignId)>& readKeywords);

// The results worth remembering: those Apple accepted and those it left unknown (recorded as
// made; the verification says whether Apple holds them). A refused change is left out.
std::vector<BidChangeResult> changesToRecord(const std::vector<BidChangeResult>& results);

// Writes what Apple reported through the sink, records the changes and returns one verdict
// per changed keyword. Main thread.
std::map<std::int64_t, BidVerdict> finish(const std::vector<BidChange>& changes,
                                          const std::vector<BidChangeResult>& results, const ReadBack& readBack,
                                          Sink& sink);

// When the apply itself threw: every change failed with the error's sentence, outcome unknown.
std::vector<BidChangeResult> failedResults(const std::vector<BidChange>& changes, const std::string& message);

}  // namespace BidTruth

}  // namespace zentor
