#pragma once

#include "ZentorCore/api/Money.h"
#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/KeywordKeyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Whether drafts and plans may be sent, and what is wrong in the user's words. Every check
// returns its problems in the order found; an empty list means the input may be sent. The
// creators run the campaign, ad-group and item checks on their own input before sending.
namespace CreationValidator {

std::vector<std::string> campaign(const CampaignDraft& draft, const std::optional<std::string>& accountCurrency);

std::vector<std::string> adGroup(const AdGroupDraft& draft, const std::optional<Money>& campaignDailyBudget,
                                 const std::optional<std::string>& accountCurrency, bool requireCampaignId);

// `keys`: the comparison key of each keyword as the keyword parser made it
// (KeywordParseResult::keywordKeys), or none to have them made here.
std::vector<std::string> keywords(const std::vector<KeywordDraft>& keywords,
                                  const std::optional<Money>& adGroupDefaultBid,
                                  const std::optional<Money>& campaignDailyBudget, std::int64_t existingKeywordCount,
                                  bool searchMatchOn, const std::optional<std::string>& accountCurrency,
                                  const KeywordKeyList& keys = KeywordKeyList());

std::vector<std::string> negatives(const std::vector<NegativeKeywordDraft>& negatives, std::int64_t existingCount);

std::vector<std::string> plan(const CreationPlan& plan, const std::optional<std::string>& accountCurrency);

// Shared item checks.
std::vector<std::string> nameProblems(std::string_view name, std::string_view thing);
std::vector<std::string> currencyProblems(std::string_view currency, std::string_view thing,
                                          const std::optional<std::string>& accountCurrency);
std::vector<std::string> keywordItemProblems(const std::vector<KeywordDraft>& keywords);
std::vector<std::string> negativeItemProblems(const std::vector<NegativeKeywordDraft>& negatives);

}  // namespace CreationValidator

}  // namespace zentor
