#pragma once

#include "ZentorCore/creation/CampaignCreating.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace zentor {

// The creator of test mode: the live creator's input checks and refusals, then every item
// reported as created with made-up ids -1, -2, -3, … drawn from one counter in call order.
// Sends nothing and stores nothing.
class DryRunCampaignCreator : public CampaignCreating {
public:
    DryRunCampaignCreator() = default;

    CreatedEntity createCampaign(const CampaignDraft& draft, std::stop_token stop = {}) override;
    CreatedEntity createAdGroup(const AdGroupDraft& draft, std::stop_token stop = {}) override;
    std::vector<CreateItemResult> addKeywords(std::int64_t adGroupId, const std::vector<KeywordDraft>& keywords,
                                              std::stop_token stop = {}) override;
    std::vector<CreateItemResult> addNegativeKeywords(const NegativeKeywordScope& scope,
                                                      const std::vector<NegativeKeywordDraft>& keywords,
                                                      std::stop_token stop = {}) override;

private:
    // The lock is held only while one id is taken.
    std::int64_t takeId();

    std::mutex lock_;
    std::int64_t next_ = -1;
};

namespace CampaignCreation {

// The live creator itself, or a fresh dry-run creator whose ids start at -1.
std::shared_ptr<CampaignCreating> creator(std::shared_ptr<CampaignCreating> live, bool dryRun);

}  // namespace CampaignCreation

}  // namespace zentor
