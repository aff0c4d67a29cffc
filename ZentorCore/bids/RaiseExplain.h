#pragma once

#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidCap.h"
#include "ZentorCore/bids/BidChange.h"
#include "ZentorCore/bids/BidPolicy.h"
#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/rank/RankModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sentences the bid sheets use to say what a raise will do and why a keyword gets none.
namespace zentor::RaiseExplain {

// A percentage as the sheets write it: a whole number without decimals ("10"), anything else
// with one, as "%.1f" prints the double ("12.5"; 0.25 gives "0.2").
std::string number(const Decimal& value);

// "Each keyword's bid goes up 10%, but never above $2.00 and never more than 30% in one run.
// Only keywords with popularity 1 or higher."
std::string sentence(const BidPolicy& policy, const std::string& currency);

// Which limit held `proposed`, the advisor's proposal, below what the step or Apple's
// suggestion alone would give. The ceiling wins when both limits give the same bid.
BidCap cap(const Decimal& current, const std::optional<Decimal>& suggested, const Decimal& proposed,
           const BidPolicy& policy);

// "+$0.25 (+25%)", "−$0.10 (−10%)" (a minus sign, U+2212), "No change"; the percent only
// when the old bid is above zero.
std::string changeText(const Money& oldBid, const Money& newBid);

// Why a selected keyword gets no raise.
std::string skipReason(const KeywordRankStatus& status, const BidPolicy& policy);

// The summed raise per currency of the new bids, "+$0.20/tap · +€0.10/tap"; currencies that
// sum to zero are left out, and nothing when none is left.
std::optional<std::string> totalPerTap(const std::vector<BidChange>& changes);

// "· 3 found"; nothing below 1.
std::optional<std::string> recentFoundText(int count);

inline constexpr std::string_view recentSkipHelp =
    "A raise needs a few days before rank and share show its effect. Skipping avoids raising the same keyword "
    "twice before the numbers catch up.";
inline constexpr std::string_view recentSkipShort = "Raised recently, skipped";

// Shown when every keyword to raise was set aside as raised recently; it names the skip
// switch with its exact label.
std::string allRecentSkippedHint(int count, int days);

// "3 bids will change · total +$0.40/tap · 2 skipped".
std::string footerSummary(int count, int skipped, const std::vector<BidChange>& changes);

}  // namespace zentor::RaiseExplain
