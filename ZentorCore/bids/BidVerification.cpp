#include "ZentorCore/bids/BidVerification.h"

namespace zentor::BidVerification {

std::map<std::int64_t, BidVerdict> verdicts(const std::vector<BidChange>& changes,
                                            const std::map<std::int64_t, Money>& fresh,
                                            const std::set<std::int64_t>& seen,
                                            const std::map<std::int64_t, std::string>& messages) {
    std::map<std::int64_t, BidVerdict> out;
    for (const BidChange& change : changes) {
        BidVerdict verdict;
        verdict.keywordId = change.keywordId;
        verdict.requested = change.newBid;
        if (auto found = fresh.find(change.keywordId); found != fresh.end()) verdict.actual = found->second;
        verdict.readFailed = !seen.contains(change.keywordId);
        if (auto found = messages.find(change.keywordId); found != messages.end()) verdict.appleMessage = found->second;
        out.insert_or_assign(change.keywordId, std::move(verdict));
    }
    return out;
}

std::map<std::int64_t, EntryVerification> entryVerifications(const std::map<std::int64_t, BidVerdict>& verdicts) {
    std::map<std::int64_t, EntryVerification> out;
    for (const auto& [keywordId, verdict] : verdicts) out.emplace(keywordId, verdict.verification());
    return out;
}

}  // namespace zentor::BidVerification
