#pragma once

#include "ZentorCore/api/AdGroup.h"
#include "ZentorCore/api/Campaign.h"
#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/Keyword.h"
#include "ZentorCore/api/ReportRows.h"
#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentor {

// Everything one rank check judges.
struct AnalyzerInput {
    std::vector<Keyword> keywords;           // every keyword given gets statuses; the caller chooses them
    std::vector<AdGroup> adGroups;           // names and default bids
    std::vector<Campaign> campaigns;         // names and target countries
    std::vector<SearchTermRow> searchTerms;  // each row totals the whole period
    std::vector<ImpressionShareRow> impressionShare;
    std::unordered_map<std::int64_t, Decimal> suggestedBids;  // by keyword id
    std::vector<std::string> countries;                       // the statuses are limited to these; empty: no limit
    RankRules rules;
};

// Turns one app's Apple Ads data into one status per keyword and country: the rank of the
// keyword's search term in the impression-share report, the share, the verdict under the
// rules and how urgently it needs attention. Pure: no state, no input or output, no failure.
namespace RankAnalyzer {

// Sorted by priority (highest first), then keyword text (composed, so canonically equivalent
// texts are equal), then country (none first); equal
// statuses keep keyword input order and country order.
std::vector<KeywordRankStatus> analyze(const AnalyzerInput& input);

// Lower case, runs of Unicode white space made single spaces, trimmed (and canonically
// composed, so equivalent texts are equal). Search terms and keyword texts are compared so.
std::string normalize(std::string_view text);

}  // namespace RankAnalyzer

}  // namespace zentor
