#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/creation/CampaignCreating.h"
#include "ZentorCore/platform/Days.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The creator that sends: the Apple Ads client seen as a CampaignCreating. A copyable value
// over a client value. Every create is sent once; after a network failure nothing is resent,
// because Apple may already have acted on a request whose answer was lost.
class LiveCampaignCreator : public CampaignCreating {
public:
    explicit LiveCampaignCreator(AdsAPIClient client) : client_(std::move(client)) {}

    const AdsAPIClient& client() const { return client_; }

    CreatedEntity createCampaign(const CampaignDraft& draft, std::stop_token stop = {}) override;
    CreatedEntity createCampaign(const CampaignDraft& draft, const ZonedCalendar& timeZone, TimePoint now,
                                 std::stop_token stop = {});
    CreatedEntity createAdGroup(const AdGroupDraft& draft, std::stop_token stop = {}) override;
    CreatedEntity createAdGroup(const AdGroupDraft& draft, const ZonedCalendar& timeZone, TimePoint now,
                                std::stop_token stop = {});
    std::vector<CreateItemResult> addKeywords(std::int64_t adGroupId, const std::vector<KeywordDraft>& keywords,
                                              std::stop_token stop = {}) override;
    std::vector<CreateItemResult> addNegativeKeywords(const NegativeKeywordScope& scope,
                                                      const std::vector<NegativeKeywordDraft>& keywords,
                                                      std::stop_token stop = {}) override;

    // The created entity of a create answer; a paused create that Apple reports otherwise
    // gets a warning. Throws AdsAPIError::decoding when the answer cannot be read.
    static CreatedEntity decodeCreatedEntity(const Bytes& body, CreationStatus requestedStatus,
                                             const std::string& thing);

private:
    AdsAPIClient client_;
};

}  // namespace zentor
