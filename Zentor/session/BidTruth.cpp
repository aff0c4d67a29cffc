#include "Zentor/session/BidTruth.h"

#include "ZentorCore/bids/BidVerification.h"

#include <algorithm>
#include <exception>

namespace zentor::BidTruth {

std::vector<std::int64_t> changedIds(const std::vector<BidChange>& changes) {
    std::vector<std::int64_t> ids;
    ids.reserve(changes.size());
    for (const BidChange& change : changes) ids.push_back(change.keywordId);
    return ids;
}

std::vector<std::int64_t> campaignsToRead(const std::vector<BidChange>& changes,
                                          const std::set<std::int64_t>& loadedCampaignIds,
                                          const std::vector<KeywordRankStatus>& shownStatuses) {
    std::set<std::int64_t> campaigns = loadedCampaignIds;
    std::set<std::int64_t> changed;
    for (const BidChange& change : changes) {
        changed.insert(change.keywordId);
        if (change.campaignId) campaigns.insert(*change.campaignId);
    }
    for (const KeywordRankStatus& status : shownStatuses) {
        if (status.campaignId && changed.count(status.keywordId)) campaigns.insert(*status.campaignId);
    }
    return {campaigns.begin(), campaigns.end()};
}

ReadBack readCampaigns(const std::vector<std::int64_t>& campaignIds,
                       const std::function<std::vector<Keyword>(std::int64_t campaignId)>& readKeywords) {
    ReadBack readBack;
    for (std::int64_t campaignId : campaignIds) {
        std::vector<Keyword> keywords;
        try {
            keywords = readKeywords(campaignId);
        } catch (const std::exception&) {
            // Its keywords stay unseen and get the read-failure verdict; the next campaign is
            // still read.
            continue;
        }
        for (const Keyword& keyword : keywords) {
            readBack.seen.insert(keyword.id);
            if (keyword.bid) readBack.fresh[keyword.id] = *keyword.bid;
            if (keyword.modificationTime) readBack.stamps[keyword.id] = *keyword.modificationTime;
        }
    }
    return readBack;
}

std::vector<BidChangeResult> changesToRecord(const std::vector<BidChangeResult>& results) {
    std::vector<BidChangeResult> accepted;
    for (const BidChangeResult& result : results) {
        if (!result.success && !result.unknown) continue;
        BidChangeResult recorded = result;
        recorded.success = true;
        accepted.push_back(std::move(recorded));
    }
    return accepted;
}

std::map<std::int64_t, BidVerdict> finish(const std::vector<BidChange>& changes,
                                          const std::vector<BidChangeResult>& results, const ReadBack& readBack,
                                          Sink& sink) {
    std::set<std::int64_t> changed;
    for (const BidChange& change : changes) changed.insert(change.keywordId);

    std::map<std::int64_t, Money> written;
    for (const auto& [id, bid] : readBack.fresh) {
        if (changed.count(id)) written.emplace(id, bid);
    }
    if (!written.empty()) sink.applyToCampaigns(written);
    sink.applyVerifiedBids(written);

    std::map<std::int64_t, std::string> messages;
    for (const BidChangeResult& result : results) {
        if (!result.success && result.errorMessage) messages[result.change.keywordId] = *result.errorMessage;
    }
    std::map<std::int64_t, BidVerdict> verdicts =
        BidVerification::verdicts(changes, readBack.fresh, readBack.seen, messages);

    // Recorded only now, with what Apple holds: a change Apple refused is never remembered
    // as made.
    const std::vector<BidChangeResult> accepted = changesToRecord(results);
    std::set<std::int64_t> writtenIds;
    for (const BidChangeResult& result : accepted) writtenIds.insert(result.change.keywordId);
    std::map<std::int64_t, std::string> stamps;
    for (const auto& [id, stamp] : readBack.stamps) {
        if (changed.count(id)) stamps.emplace(id, stamp);
    }
    sink.recordChanges(accepted, BidVerification::entryVerifications(verdicts), stamps, writtenIds);
    return verdicts;
}

std::vector<BidChangeResult> failedResults(const std::vector<BidChange>& changes, const std::string& message) {
    std::vector<BidChangeResult> results;
    results.reserve(changes.size());
    for (const BidChange& change : changes) {
        BidChangeResult result;
        result.change = change;
        result.errorMessage = message;
        result.unknown = true;
        results.push_back(std::move(result));
    }
    return results;
}

}  // namespace zentor::BidTruth
