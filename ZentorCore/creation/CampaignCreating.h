#pragma once

#include "ZentorCore/api/CreatedEntity.h"
#include "ZentorCore/creation/CreationModel.h"

#include <cstdint>
#include <stop_token>
#include <vector>

namespace zentor {

// The one interface through which anything is created in Apple Ads: the API client sends,
// the dry-run creator does not. Calls block and are made off the main thread, one at a time.
//
// Every implementation checks its input first and throws CreationError (nothing sent) when
// a check finds a problem. A returned entity exists and its id is the one to build on; a
// throw from createCampaign/createAdGroup means nothing was created. The bulk adds return
// one result per input item, in input order, and after the input checks never throw for
// failed items or batches.
class CampaignCreating {
public:
    virtual ~CampaignCreating() = default;

    virtual CreatedEntity createCampaign(const CampaignDraft& draft, std::stop_token stop = {}) = 0;
    // The draft's campaignId names an existing campaign.
    virtual CreatedEntity createAdGroup(const AdGroupDraft& draft, std::stop_token stop = {}) = 0;
    virtual std::vector<CreateItemResult> addKeywords(std::int64_t adGroupId, const std::vector<KeywordDraft>& keywords,
                                                      std::stop_token stop = {}) = 0;
    virtual std::vector<CreateItemResult> addNegativeKeywords(const NegativeKeywordScope& scope,
                                                              const std::vector<NegativeKeywordDraft>& keywords,
                                                              std::stop_token stop = {}) = 0;
};

}  // namespace zentor
