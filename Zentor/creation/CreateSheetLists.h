#pragma once

#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "ZentorCore/creation/AddNegativesDerivation.h"
#include "ZentorCore/creation/CreationForm.h"
#include "ZentorCore/creation/KeywordParseResult.h"

#include <optional>
#include <vector>

namespace zentor {

// What the sheets hand their list parts, from a parsed list.
namespace CreateSheetLists {

// One preview row per keyword: its text, "Exact" or "Broad", and its own bid as money in the
// user's locale, or "ad group bid" without one.
std::vector<CreateKeywordPreview::Row> keywordRows(const std::vector<KeywordDraft>& keywords);
// One preview row per negative, without a bid.
std::vector<CreateKeywordPreview::Row> negativeRows(const std::vector<NegativeKeywordDraft>& negatives);

// The new campaign sheet's statistics: what would be added and what was rejected or repeated.
CreateListStats::Input newCampaignStats(const KeywordParseResult& parsed);
// The add keywords sheet's statistics, counting what is already in the ad group.
CreateListStats::Input addKeywordsStats(const KeywordParseResult& parsed);
// The add negatives sheet's statistics; what is already there counts once it is known.
CreateListStats::Input addNegativesStats(const CreationForm::NegativeParseResult& parsed,
                                         const AddNegativesDerived& derived);

// How many preview rows the review shows before the more line.
inline constexpr std::size_t previewLimit = 60;

}  // namespace CreateSheetLists

}  // namespace zentor
