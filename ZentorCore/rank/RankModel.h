#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The user's thresholds for a rank check.
struct RankRules {
    std::int64_t targetRank = 1;      // the search position the app must hold
    std::int64_t minPopularity = 1;   // part of the rules' identity; verdicts do not read it
    double lowShareThreshold = 0.5;   // a high share below this fraction is low
    std::int64_t minImpressions = 0;  // above 0: fewer impressions give "too few impressions"

    RankRules() = default;
    RankRules(std::int64_t targetRank, std::int64_t minPopularity, double lowShareThreshold,
              std::int64_t minImpressions)
        : targetRank(targetRank),
          minPopularity(minPopularity),
          lowShareThreshold(lowShareThreshold),
          minImpressions(minImpressions) {}

    friend bool operator==(const RankRules&, const RankRules&) = default;
};

// A verdict without its rank, as the screens filter and count it. The order is that of
// allVerdictKinds().
enum class VerdictKind { behind, lowShare, leading, noData };

std::string rawValue(VerdictKind kind);
std::optional<VerdictKind> verdictKindFromRawValue(std::string_view text);  // exact, case-sensitive
std::string title(VerdictKind kind);
const std::vector<VerdictKind>& allVerdictKinds();

// The judgement of one keyword in one country. `behind` carries the app's rank.
class RankVerdict {
public:
    static RankVerdict leading() { return RankVerdict(VerdictKind::leading, 0); }
    static RankVerdict behind(std::int64_t rank) { return RankVerdict(VerdictKind::behind, rank); }
    static RankVerdict lowShare() { return RankVerdict(VerdictKind::lowShare, 0); }
    static RankVerdict noData() { return RankVerdict(VerdictKind::noData, 0); }

    VerdictKind kind() const { return kind_; }
    // The rank of a `behind` verdict; nothing for the other cases.
    std::optional<std::int64_t> behindRank() const;
    bool needsAttention() const { return kind_ == VerdictKind::behind || kind_ == VerdictKind::lowShare; }
    // "leading", "low share", "no data", "behind (#3)".
    std::string label() const;

    // {"leading":{}}, {"behind":{"rank":3}}, {"lowShare":{}}, {"noData":{}}.
    Json toJson() const;
    // Throws JSONDecodingError for no known key, more than one key, or a behind without rank.
    static RankVerdict fromJson(const Json& json);

    friend bool operator==(const RankVerdict&, const RankVerdict&) = default;

private:
    RankVerdict(VerdictKind kind, std::int64_t rank) : kind_(kind), rank_(rank) {}
    VerdictKind kind_;
    std::int64_t rank_;  // 0 unless behind
};

// One search term matched to a keyword in one country, with Apple's numbers for it.
struct TermRank {
    std::string term;  // normalised
    std::int64_t impressions = 0;
    std::optional<std::int64_t> rank;
    std::optional<double> lowShare;
    std::optional<double> highShare;
    std::optional<std::int64_t> popularity;  // 1 to 5

    friend bool operator==(const TermRank&, const TermRank&) = default;
    Json toJson() const;
    static TermRank fromJson(const Json& json);
};

// Everything the screens show about one keyword in one country.
struct KeywordRankStatus {
    std::int64_t keywordId = 0;
    std::string text;       // as Apple returns it
    std::string matchType;  // "EXACT", "BROAD", ...
    std::optional<std::int64_t> campaignId;
    std::optional<std::string> campaignName;
    std::optional<std::int64_t> adGroupId;
    std::optional<std::string> adGroupName;
    std::optional<std::string> country;  // upper case; absent when the keyword has no country
    std::optional<Money> currentBid;     // own bid, else the ad group's default bid
    bool bidInherited = false;
    std::optional<std::int64_t> rank;
    std::optional<std::string> rankedTerm;
    std::vector<TermRank> matchedTerms;  // most impressions first
    std::optional<double> lowShare;
    std::optional<double> highShare;
    std::optional<std::int64_t> popularity;
    std::int64_t impressions = 0;
    std::int64_t taps = 0;
    Decimal spend;
    std::int64_t installs = 0;
    std::optional<Decimal> suggestedBid;
    RankVerdict verdict = RankVerdict::noData();
    double priority = 0;
    std::optional<std::string> createdAt;
    std::optional<std::string> modifiedAt;

    // "1234|US", or "1234|" without a country.
    std::string rowId() const;

    friend bool operator==(const KeywordRankStatus&, const KeywordRankStatus&) = default;

    // The stored form: keys are the field names, absent values left out. Reading ignores
    // unknown keys and throws JSONDecodingError for a missing required key or a wrong type.
    Json toJson() const;
    static KeywordRankStatus fromJson(const Json& json);
};

}  // namespace zentor
