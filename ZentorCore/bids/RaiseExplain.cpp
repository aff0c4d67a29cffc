#include "ZentorCore/bids/RaiseExplain.h"

#include "ZentorCore/bids/BidAdvisor.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace zentor::RaiseExplain {

namespace {

using Mode = Decimal::RoundingMode;

const Decimal hundred(100);

std::string money(const Decimal& value, const std::string& currency) { return formatMoney(value, currency); }

// "+" for a rise, the minus sign U+2212 otherwise.
std::string sign(const Decimal& difference) { return difference > Decimal(0) ? "+" : "\u2212"; }

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

std::string number(const Decimal& value) {
    const double asDouble = value.toDouble();
    if (std::round(asDouble) == asDouble) {
        if (auto whole = truncatedToInt(asDouble)) return formatInt(*whole);
    }
    return formatFixed(asDouble, 1);
}

std::string sentence(const BidPolicy& policy, const std::string& currency) {
    std::string text = "Each keyword's bid goes up " + number(policy.stepPercent) + "%";
    std::vector<std::string> limits;
    if (policy.maxBid) limits.push_back("never above " + money(*policy.maxBid, currency));
    if (policy.maxIncreasePercent)
        limits.push_back("never more than " + number(*policy.maxIncreasePercent) + "% in one run");
    if (!limits.empty()) text += ", but " + joined(limits, " and ");
    text += ".";
    if (!policy.maxBid) text += " No ceiling.";
    text += " Only keywords with popularity " + formatInt(policy.minPopularity) + " or higher.";
    return text;
}

BidCap cap(const Decimal& current, const std::optional<Decimal>& suggested, const Decimal& proposed,
           const BidPolicy& policy) {
    const BidPolicy unlimited(policy.stepPercent, std::nullopt, std::nullopt, policy.minPopularity);
    const std::optional<Decimal> unlimitedBid = BidAdvisor::proposedBid(current, suggested, unlimited);
    if (!unlimitedBid || proposed >= *unlimitedBid) return BidCap::none();

    const std::optional<Decimal> ceiling =
        policy.maxBid ? std::optional(policy.maxBid->rounded(2, Mode::down)) : std::nullopt;
    const std::optional<Decimal> perRunLimit =
        policy.maxIncreasePercent
            ? std::optional((current * (Decimal(1) + *policy.maxIncreasePercent / hundred)).rounded(2, Mode::down))
            : std::nullopt;

    if (ceiling && *ceiling == proposed) return BidCap::ceiling(*ceiling);
    if (perRunLimit && *perRunLimit == proposed) return BidCap::perRun(*policy.maxIncreasePercent);
    // Held at the current bid: only a ceiling below it can do that.
    if (ceiling) return BidCap::ceiling(*ceiling);
    return BidCap::none();
}

std::string changeText(const Money& oldBid, const Money& newBid) {
    const Decimal oldValue = oldBid.value();
    const Decimal difference = newBid.value() - oldValue;
    if (difference.isZero()) return "No change";
    std::string text = sign(difference) + money(difference.abs(), newBid.currency);
    if (oldValue > Decimal(0)) {
        const Decimal percent = (difference.abs() / oldValue * hundred).rounded(0, Mode::plain);
        text += " (" + sign(difference) + percent.toFixed(0) + "%)";
    }
    return text;
}

std::string skipReason(const KeywordRankStatus& status, const BidPolicy& policy) {
    if (!status.currentBid) return "No bid to raise";
    // Only behind and low share ask for a raise; a keyword without enough data reads like a leading one.
    if (!status.verdict.needsAttention()) return "Already leading";
    const std::int64_t popularity = status.popularity.value_or(0);
    if (popularity >= policy.minPopularity) return "Already at its limit";
    return "Popularity " + formatInt(popularity) + " is below " + formatInt(policy.minPopularity);
}

std::optional<std::string> totalPerTap(const std::vector<BidChange>& changes) {
    std::vector<std::pair<std::string, Decimal>> sums;  // by currency, in order of first appearance
    for (const BidChange& change : changes) {
        const Decimal raise = change.newBid.value() - change.oldBid.value();
        auto found = std::find_if(sums.begin(), sums.end(),
                                  [&](const auto& sum) { return sum.first == change.newBid.currency; });
        if (found == sums.end()) {
            sums.emplace_back(change.newBid.currency, raise);
        } else {
            found->second += raise;
        }
    }
    std::vector<std::string> parts;
    for (const auto& [currency, sum] : sums) {
        if (!sum.isZero()) parts.push_back(sign(sum) + money(sum.abs(), currency) + "/tap");
    }
    if (parts.empty()) return std::nullopt;
    return joined(parts, " · ");
}

std::optional<std::string> recentFoundText(int count) {
    if (count < 1) return std::nullopt;
    return "· " + formatInt(count) + " found";
}

std::string allRecentSkippedHint(int count, int days) {
    const std::string start =
        count == 1 ? "The only keyword to raise was" : "All " + formatInt(count) + " keywords to raise were";
    return start + " raised in the last " + counted(days, "day") + ", so nothing is left. Turn off \u201C" +
           BidHistoryText::skipToggleLabel(days) + "\u201D to include them.";
}

std::string footerSummary(int count, int skipped, const std::vector<BidChange>& changes) {
    std::string text = counted(count, "bid") + " will change";
    if (auto total = totalPerTap(changes)) text += " · total " + *total;
    if (skipped > 0) text += " · " + formatInt(skipped) + " skipped";
    return text;
}

}  // namespace zentor::RaiseExplain
