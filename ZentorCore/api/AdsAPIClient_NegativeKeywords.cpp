#include "ZentorCore/api/AdsAPIClient.h"

#include "ZentorCore/api/Queries.h"

namespace zentor {

namespace {

constexpr int negativeKeywordPageSize = 1000;

std::vector<ExistingNegativeKeyword> negativeKeywordRows(const AdsAPIClient& client, JSONValue::Array filters,
                                                         std::stop_token stop) {
    return client.pagedQuery<ExistingNegativeKeyword>(
        "/negative-keywords/query", negativeKeywordPageSize,
        [&](std::int64_t offset, int pageSize) { return queryBody(offset, pageSize, filters); },
        listPage<ExistingNegativeKeyword>, stop);
}

bool isDeleted(const ExistingNegativeKeyword& negative) { return negative.deleted.value_or(false); }

}  // namespace

std::vector<ExistingNegativeKeyword> AdsAPIClient::campaignNegativeKeywords(std::int64_t campaignId,
                                                                            std::stop_token stop) const {
    std::vector<ExistingNegativeKeyword> kept;
    for (auto& negative : negativeKeywordRows(
             // Apple wants an ad group in every negative-keyword query; a campaign's own
             // negatives are those without one.
             *this, {condition("campaignId", "EQUALS", campaignId), nullCondition("adGroupId")}, stop)) {
        if (!negative.adGroupId && !isDeleted(negative)) kept.push_back(std::move(negative));
    }
    return kept;
}

std::vector<ExistingNegativeKeyword> AdsAPIClient::adGroupNegativeKeywords(std::int64_t campaignId,
                                                                           std::int64_t adGroupId,
                                                                           std::stop_token stop) const {
    std::vector<ExistingNegativeKeyword> kept;
    for (auto& negative : negativeKeywordRows(*this, {condition("adGroupId", "EQUALS", adGroupId)}, stop)) {
        if (isDeleted(negative)) continue;
        if (!negative.campaignId) negative.campaignId = campaignId;
        if (!negative.adGroupId) negative.adGroupId = adGroupId;
        kept.push_back(std::move(negative));
    }
    return kept;
}

}  // namespace zentor
