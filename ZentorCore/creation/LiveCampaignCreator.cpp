#include "ZentorCore/creation/LiveCampaignCreator.h"

#include "ZentorCore/api/AnswerDecoding.h"
#include "ZentorCore/creation/CreationBodies.h"
#include "ZentorCore/creation/CreationValidator.h"
#include "ZentorCore/creation/CreationWording.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/Unicode.h"

#include <algorithm>
#include <map>

namespace zentor {

namespace {

constexpr const char* noVerdictText = "Apple did not say whether this was created";
constexpr const char* refusedWithoutMessageText = "update failed";
constexpr const char* notSentText = "Not sent because an earlier batch failed.";

// The cleaned text and match type of one requested keyword; results carry it.
struct Label {
    std::string text;
    KeywordMatchType matchType;
};

using MakeItem = std::function<JSONValue(std::size_t labelIndex, std::int64_t correlationId)>;

CreateItemResult labelResult(const Label& label) {
    CreateItemResult result;
    result.text = label.text;
    result.matchType = label.matchType;
    return result;
}

CreateItemResult failedLabel(const Label& label, std::string message, bool unknown = false, bool notSent = false) {
    CreateItemResult result = labelResult(label);
    result.errorMessage = std::move(message);
    result.unknown = unknown;
    result.notSent = notSent;
    return result;
}

CreateItemResult createdLabel(const Label& label, const BulkItem& item) {
    CreateItemResult result = labelResult(label);
    result.success = true;
    result.createdId = item.keywordId;
    result.appleStamp = item.resultStamp;
    return result;
}

// The outcome of each label of a chunk from Apple's answer.
std::vector<CreateItemResult> chunkResults(const std::vector<Label>& labels, std::size_t start, std::size_t end,
                                           const BulkResponse& response) {
    std::map<std::int64_t, const BulkItem*> byKey;  // a later item replaces an earlier one
    if (response.result) {
        for (std::size_t position = 0; position < response.result->size(); ++position) {
            const BulkItem& item = (*response.result)[position];
            byKey[item.correlationId.value_or(static_cast<std::int64_t>(position))] = &item;
        }
    }
    std::vector<CreateItemResult> results;
    for (std::size_t i = start; i < end; ++i) {
        const Label& label = labels[i];
        auto found = byKey.find(static_cast<std::int64_t>(i - start));
        const BulkItem* item = found == byKey.end() ? nullptr : found->second;
        if (item == nullptr) {
            results.push_back(failedLabel(label, noVerdictText, true));
        } else if (item->success == true) {
            results.push_back(createdLabel(label, *item));
        } else if (item->success == false || item->error || (item->errors && !item->errors->empty())) {
            results.push_back(failedLabel(label, item->errorText().value_or(refusedWithoutMessageText)));
        } else if (item->hasResult) {
            results.push_back(createdLabel(label, *item));
        } else {
            results.push_back(failedLabel(label, noVerdictText, true));
        }
    }
    return results;
}

std::vector<CreateItemResult> postChunk(const AdsAPIClient& client, const std::string& path,
                                        const std::vector<Label>& labels, std::size_t start, std::size_t end,
                                        const MakeItem& makeItem, std::stop_token stop) {
    JSONValue::Array items;
    items.reserve(end - start);
    for (std::size_t i = start; i < end; ++i) items.push_back(makeItem(i, static_cast<std::int64_t>(i - start)));
    const JSONValue body = JSONValue::Object{{"allowPartialSuccess", true}, {"items", std::move(items)}};
    const Bytes answer = client.request("POST", path, body, true, false, stop);

    // An answer that cannot be read says nothing about any label.
    BulkResponse response;
    try {
        response = AdsAPIClient::decode(answer, BulkResponse::fromJson);
    } catch (const AdsAPIError&) {
        response = BulkResponse{};
    }
    if (!response.result && response.error) {
        throw AdsAPIError::api(200, response.error->code, response.error->message,
                               response.error->details.value_or(std::vector<APIErrorDetail>{}));
    }
    return chunkResults(labels, start, end, response);
}

// Sends the labels in chunks, one after another. Never throws for a failed chunk: its labels
// get that failure and every later label is reported as not sent.
std::vector<CreateItemResult> bulkCreate(const AdsAPIClient& client, const std::string& path,
                                         const std::vector<Label>& labels, const MakeItem& makeItem,
                                         std::stop_token stop) {
    std::vector<CreateItemResult> results;
    results.reserve(labels.size());
    std::size_t size = CreationLimits::bulkChunkSize;
    std::size_t start = 0;
    while (start < labels.size()) {
        const std::size_t end = std::min(labels.size(), start + size);
        std::optional<std::string> failure;
        bool connectionLost = false;
        try {
            auto chunk = postChunk(client, path, labels, start, end, makeItem, stop);
            results.insert(results.end(), chunk.begin(), chunk.end());
            start = end;
            continue;
        } catch (const CancelledError&) {
            throw;
        } catch (const AdsAPIError& error) {
            if (error.isTooManyItems() && end - start > 1) {
                size = end - start < 4 ? 1 : (end - start) / 2;  // kept for the rest of this call
                continue;
            }
            failure = error.description();
        } catch (const TransportError& error) {
            connectionLost = true;
            failure = "Connection lost (" + decimalText(error.code) +
                      "); this may or may not have been created. Check before retrying.";
        } catch (const std::exception& error) {
            failure = error.what();
        }
        for (std::size_t i = start; i < end; ++i) results.push_back(failedLabel(labels[i], *failure, connectionLost));
        for (std::size_t i = end; i < labels.size(); ++i)
            results.push_back(failedLabel(labels[i], notSentText, false, true));
        return results;
    }
    return results;
}

}  // namespace

CreatedEntity LiveCampaignCreator::decodeCreatedEntity(const Bytes& body, CreationStatus requestedStatus,
                                                       const std::string& thing) {
    CreatedEntity entity = AdsAPIClient::decode(
        body, [](const Json& json) { return Envelope<CreatedEntity>::fromJson(json, CreatedEntity::fromJson).result; });
    if (requestedStatus == CreationStatus::paused && entity.status && unicodeUppercased(*entity.status) != "PAUSED") {
        entity.warnings.push_back("The " + thing + " was asked to be PAUSED but Apple reports it as " + *entity.status +
                                  ". Check it in Apple Ads.");
    }
    return entity;
}

CreatedEntity LiveCampaignCreator::createCampaign(const CampaignDraft& draft, std::stop_token stop) {
    return createCampaign(draft, ZonedCalendar::current(), std::chrono::system_clock::now(), stop);
}

CreatedEntity LiveCampaignCreator::createCampaign(const CampaignDraft& draft, const ZonedCalendar& timeZone,
                                                  TimePoint now, std::stop_token stop) {
    throwIfInvalid(CreationValidator::campaign(draft, std::nullopt));
    if (!client_.adAccountId()) throw AdsAPIError::missingAdAccount();
    const JSONValue body = campaignCreateBody(draft, *client_.adAccountId(), timeZone, now);
    const Bytes answer = client_.request("POST", "/campaigns", body, true, false, stop);
    return decodeCreatedEntity(answer, draft.status, "campaign");
}

CreatedEntity LiveCampaignCreator::createAdGroup(const AdGroupDraft& draft, std::stop_token stop) {
    return createAdGroup(draft, ZonedCalendar::current(), std::chrono::system_clock::now(), stop);
}

CreatedEntity LiveCampaignCreator::createAdGroup(const AdGroupDraft& draft, const ZonedCalendar& timeZone,
                                                 TimePoint now, std::stop_token stop) {
    throwIfInvalid(CreationValidator::adGroup(draft, std::nullopt, std::nullopt, true));
    const Bytes answer =
        client_.request("POST", "/adgroups", adGroupCreateBody(draft, timeZone, now), true, false, stop);
    return decodeCreatedEntity(answer, draft.status, "ad group");
}

std::vector<CreateItemResult> LiveCampaignCreator::addKeywords(std::int64_t adGroupId,
                                                               const std::vector<KeywordDraft>& keywords,
                                                               std::stop_token stop) {
    throwIfInvalid(CreationValidator::keywordItemProblems(keywords));
    std::vector<KeywordDraft> cleaned = keywords;
    std::vector<Label> labels;
    labels.reserve(cleaned.size());
    for (auto& draft : cleaned) {
        draft.text = KeywordListParser::clean(draft.text);
        labels.push_back({draft.text, draft.matchType});
    }
    return bulkCreate(
        client_, "/keywords/bulk-create", labels,
        [&](std::size_t index, std::int64_t correlationId) {
            return keywordCreateItem(cleaned[index], adGroupId, correlationId);
        },
        stop);
}

std::vector<CreateItemResult> LiveCampaignCreator::addNegativeKeywords(
    const NegativeKeywordScope& scope, const std::vector<NegativeKeywordDraft>& keywords, std::stop_token stop) {
    throwIfInvalid(CreationValidator::negativeItemProblems(keywords));
    std::vector<NegativeKeywordDraft> cleaned = keywords;
    std::vector<Label> labels;
    labels.reserve(cleaned.size());
    for (auto& draft : cleaned) {
        draft.text = KeywordListParser::clean(draft.text);
        labels.push_back({draft.text, draft.matchType});
    }
    return bulkCreate(
        client_, "/negative-keywords/bulk-create", labels,
        [&](std::size_t index, std::int64_t correlationId) {
            return negativeKeywordCreateItem(cleaned[index], scope, correlationId);
        },
        stop);
}

}  // namespace zentor
