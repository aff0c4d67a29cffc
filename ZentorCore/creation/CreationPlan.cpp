#include "ZentorCore/creation/CreationPlan.h"

#include "ZentorCore/creation/CreationWording.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/MoneyFormat.h"

#include <algorithm>

namespace zentor {

namespace {

std::string amountText(const Money& money) { return formatMoney(money.amount, money.currency); }

std::string keywordPart(const PlannedAdGroup& group) {
    const auto n = static_cast<std::int64_t>(group.keywords.size());
    const auto m = static_cast<std::int64_t>(group.negativeKeywords.size());
    const auto k = std::count_if(group.keywords.begin(), group.keywords.end(),
                                 [](const KeywordDraft& d) { return d.bid.has_value(); });
    std::string part = counted(n, "keyword");
    if (m > 0) part += ", " + decimalText(m) + " negative";
    if (k > 0) part += " (" + decimalText(k) + " with their own bid)";
    return part;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace

std::int64_t CreationPlan::keywordCount() const {
    std::int64_t count = 0;
    for (const auto& group : adGroups) count += static_cast<std::int64_t>(group.keywords.size());
    return count;
}

std::int64_t CreationPlan::negativeCount() const {
    auto count = static_cast<std::int64_t>(campaignNegatives.size());
    for (const auto& group : adGroups) count += static_cast<std::int64_t>(group.negativeKeywords.size());
    return count;
}

std::optional<Money> CreationPlan::worstCaseDailySpend() const {
    if (campaign) return campaign->dailyBudget;
    if (existingCampaign) return existingCampaign->dailyBudget;
    return std::nullopt;
}

bool CreationPlan::createsEnabledItems() const {
    if (campaign && campaign->status == CreationStatus::enabled) return true;
    return std::any_of(adGroups.begin(), adGroups.end(), [](const PlannedAdGroup& group) {
        return !group.existingId && group.draft.status == CreationStatus::enabled;
    });
}

bool CreationPlan::addsLiveKeywords() const {
    return std::any_of(adGroups.begin(), adGroups.end(),
                       [](const PlannedAdGroup& group) { return group.existingId && !group.keywords.empty(); });
}

bool CreationPlan::createsNewContainers() const {
    if (campaign) return true;
    return std::any_of(adGroups.begin(), adGroups.end(), [](const PlannedAdGroup& group) { return !group.existingId; });
}

std::vector<std::string> CreationPlan::summaryLines() const {
    std::vector<std::string> lines;
    if (campaign) {
        lines.push_back("New campaign " + quotedText(campaign->name) + " for app " + campaign->adamId + " in " +
                        joined(normalizedCountryCodes(campaign->countries), ", ") + ", status " +
                        rawValue(campaign->status) + ", daily budget " + amountText(campaign->dailyBudget) + ".");
    } else if (existingCampaign) {
        lines.push_back("Adding to existing campaign " + quotedText(existingCampaign->name) + ".");
    }

    for (const auto& group : adGroups) {
        if (group.existingId) {
            lines.push_back("Existing ad group " + quotedText(group.draft.name) + ": " + keywordPart(group) +
                            " added; the ad group itself is not changed.");
        } else {
            lines.push_back("Ad group " + quotedText(group.draft.name) + ", status " + rawValue(group.draft.status) +
                            ", default bid " + amountText(group.draft.defaultBid) + ", Search Match " +
                            (group.draft.searchMatch ? "ON" : "off") + ", " + keywordPart(group) + ".");
        }
    }

    if (!campaignNegatives.empty()) {
        const auto c = static_cast<std::int64_t>(campaignNegatives.size());
        lines.push_back(counted(c, "campaign-level negative keyword") + ".");
    }

    if (auto spend = worstCaseDailySpend()) {
        lines.push_back("Worst case spend per day: " + amountText(*spend) + " (the campaign's daily budget).");
    } else {
        lines.push_back("Worst case spend per day: limited by the existing campaign's daily budget (not known here).");
    }

    if (createsEnabledItems()) {
        lines.push_back("WARNING: something is created ENABLED and can start spending at once.");
    } else if (createsNewContainers()) {
        lines.push_back("Everything is created PAUSED: nothing spends until you enable it in Apple Ads.");
    }

    if (addsLiveKeywords()) {
        lines.push_back(
            "NOTE: keywords added to an existing ad group are active at once. If that ad group and its campaign are "
            "running, they can start spending right away (within the campaign daily budget).");
    } else if (!createsNewContainers() && negativeCount() >= 1) {
        lines.push_back("Negative keywords take effect at once: your ads stop showing for those searches.");
    }
    return lines;
}

}  // namespace zentor
