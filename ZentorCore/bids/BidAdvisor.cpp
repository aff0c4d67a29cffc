/*
 * Works out which keyword bids to raise and by how much. propose() filters the statuses, groups
 * them by keyword, picks one representative per group and has proposedBid() compute the new amount
 * from that status's bid and the group's highest suggestion. Keywords whose bid would not change
 * are dropped; the others get a change record with a readable reason. Nothing is sent from here.
 */
#include "ZentorCore/bids/BidAdvisor.h"

#include "ZentorCore/platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zentor::BidAdvisor {

namespace {

const Decimal hundred(100);

// Passing this filter guarantees that currentBid is set, which propose() relies on when it
// dereferences it. An unknown popularity passes only when the policy asks for no minimum, that is,
// zero or less.
bool qualifiesForRaise(const KeywordRankStatus& status, const BidPolicy& policy) {
    if (!status.verdict.needsAttention()) return false;
    if (!status.currentBid) return false;
    if (status.popularity) return *status.popularity >= policy.minPopularity;
    return policy.minPopularity <= 0;
}

std::string reasonText(const KeywordRankStatus& representative, const std::optional<Decimal>& suggested) {
    std::vector<std::string> parts;
    if (auto rank = representative.verdict.behindRank()) {
        parts.push_back("rank #" + formatInt(*rank) + " (target is higher)");
    } else {
        // The share is a fraction: 0.237 becomes 23.7 and is shown as 24%. A missing share is
        // shown as 0%.
        const double share = representative.highShare.value_or(0) * 100;
        parts.push_back("share only " + formatInt(static_cast<std::int64_t>(std::llround(share))) + "%");
    }
    if (representative.popularity) parts.push_back("popularity " + formatInt(*representative.popularity) + "/5");
    // The reason shows the suggestion as its double to cents, not the exactly rounded decimal.
    if (suggested) parts.push_back("Apple suggests " + formatFixed(suggested->toDouble(), 2));

    std::string reason;
    for (const std::string& part : parts) {
        if (!reason.empty()) reason += ", ";
        reason += part;
    }
    return reason;
}

}  // namespace

std::optional<Decimal> proposedBid(const Decimal& current, const std::optional<Decimal>& suggested,
                                   const BidPolicy& policy) {
    using Mode = Decimal::RoundingMode;
    if (current <= Decimal(0)) return std::nullopt;

    // Example: current 1.00, step 10 percent and suggestion 1.50 give stepped 1.10 and candidate
    // 1.50. A maximum bid of 1.25 lowers that to 1.25, and a cap of 20 percent to 1.20.
    const Decimal stepped = current * (Decimal(1) + policy.stepPercent / hundred);
    const Decimal candidate = (suggested && *suggested >= stepped) ? *suggested : stepped;
    Decimal result = candidate.rounded(2, Mode::plain);
    if (policy.maxBid) {
        result = std::min(result, policy.maxBid->rounded(2, Mode::down));
    }
    if (policy.maxIncreasePercent) {
        // Rounded down so that the cents never exceed the allowed increase: 0.33 with 20 percent
        // gives 0.396 and a cap of 0.39.
        const Decimal cap = (current * (Decimal(1) + *policy.maxIncreasePercent / hundred)).rounded(2, Mode::down);
        result = std::min(result, cap);
    }
    // A maximum bid below the current one must not lower the bid. A step too small for cents also
    // ends here: 0.01 plus 10 percent rounds back to 0.01.
    return current < result ? result : current;
}

std::vector<BidChange> propose(const std::vector<KeywordRankStatus>& statuses, const BidPolicy& policy) {
    std::unordered_map<std::int64_t, std::vector<const KeywordRankStatus*>> groups;
    // The map has no defined order, so the keywords are remembered here as they first appear.
    std::vector<std::int64_t> order;
    for (const KeywordRankStatus& status : statuses) {
        if (!qualifiesForRaise(status, policy)) continue;
        auto [it, inserted] = groups.try_emplace(status.keywordId);
        if (inserted) order.push_back(status.keywordId);
        // Points into the caller's vector, which stays unchanged during the call.
        it->second.push_back(&status);
    }

    std::vector<BidChange> changes;
    for (std::int64_t keywordId : order) {
        const auto& group = groups[keywordId];

        // A later status takes over only on a strictly higher priority: ties keep the earliest.
        const KeywordRankStatus* representative = group.front();
        for (const KeywordRankStatus* status : group) {
            if (status->priority > representative->priority) representative = status;
        }
        // The highest suggestion of the group counts, even when it comes from a status other than
        // the representative.
        std::optional<Decimal> suggested;
        for (const KeywordRankStatus* status : group) {
            if (status->suggestedBid && (!suggested || *status->suggestedBid > *suggested)) {
                suggested = status->suggestedBid;
            }
        }

        const Decimal current = representative->currentBid->value();
        const std::optional<Decimal> proposed = proposedBid(current, suggested, policy);
        if (!proposed || *proposed == current) continue;

        std::vector<std::string> countries;
        // Lists the countries of qualifying statuses only; one without a country adds nothing.
        for (const KeywordRankStatus* status : group) {
            if (status->country) countries.push_back(*status->country);
        }
        std::sort(countries.begin(), countries.end());

        BidChange change;
        change.keywordId = keywordId;
        change.text = representative->text;
        change.matchType = representative->matchType;
        change.campaignId = representative->campaignId;
        change.adGroupId = representative->adGroupId;
        change.countries = std::move(countries);
        change.oldBid = *representative->currentBid;
        change.newBid = Money(*proposed, representative->currentBid->currency);
        change.reason = reasonText(*representative, suggested);
        changes.push_back(std::move(change));
    }
    return changes;
}

}  // namespace zentor::BidAdvisor
