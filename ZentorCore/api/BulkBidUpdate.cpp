#include "ZentorCore/api/BulkBidUpdate.h"

#include "ZentorCore/api/AnswerDecoding.h"

#include <algorithm>
#include <map>

namespace zentor {

namespace {

constexpr const char* bulkUpdatePath = "/keywords/bulk-update";

// The chunk size after Apple refused a chunk of `refused` updates as too many.
std::size_t reducedChunkSize(std::size_t refused) { return refused < 4 ? 1 : refused / 2; }

BulkUpdateResult unknownResult(std::int64_t keywordId, std::string message) {
    return BulkUpdateResult{keywordId, false, std::move(message), true};
}

}  // namespace

JSONValue bidUpdateItem(const KeywordBidUpdate& update, std::int64_t correlationId) {
    return JSONValue::Object{
        {"correlationId", correlationId},
        {"data",
         JSONValue::Object{
             {"id", update.keywordId},
             {"bid", JSONValue::Object{{"amount", update.newBid.amount}, {"currency", update.newBid.currency}}},
         }},
    };
}

std::vector<BulkUpdateResult> bidUpdateResults(const std::vector<KeywordBidUpdate>& chunk,
                                               const BulkResponse& response) {
    // Later items replace earlier ones with the same key.
    std::map<std::int64_t, const BulkItem*> byCorrelation;
    std::map<std::int64_t, const BulkItem*> byKeyword;
    if (response.result) {
        for (const BulkItem& item : *response.result) {
            if (item.correlationId) byCorrelation[*item.correlationId] = &item;
            if (item.keywordId) byKeyword[*item.keywordId] = &item;
        }
    }

    std::vector<BulkUpdateResult> results;
    results.reserve(chunk.size());
    for (std::size_t index = 0; index < chunk.size(); ++index) {
        const KeywordBidUpdate& update = chunk[index];
        const BulkItem* item = nullptr;
        if (auto it = byCorrelation.find(static_cast<std::int64_t>(index)); it != byCorrelation.end()) {
            item = it->second;
        } else if (auto byId = byKeyword.find(update.keywordId); byId != byKeyword.end()) {
            item = byId->second;
        }

        if (item == nullptr) {
            results.push_back(unknownResult(update.keywordId, bidOutcomeUnknownText));
        } else if (item->success == true) {
            results.push_back({update.keywordId, true, std::nullopt, false});
        } else if (item->success == false || item->error || (item->errors && !item->errors->empty())) {
            results.push_back({update.keywordId, false, item->errorText().value_or(bidUpdateFailedText), false});
        } else if (item->hasResult) {
            // Apple echoed the keyword without complaint.
            results.push_back({update.keywordId, true, std::nullopt, false});
        } else {
            results.push_back(unknownResult(update.keywordId, bidOutcomeUnknownText));
        }
    }
    return results;
}

std::vector<BulkUpdateResult> AdsAPIClient::postBidUpdateChunk(const std::vector<KeywordBidUpdate>& chunk,
                                                               std::stop_token stop) const {
    JSONValue::Array items;
    items.reserve(chunk.size());
    for (std::size_t index = 0; index < chunk.size(); ++index) {
        items.push_back(bidUpdateItem(chunk[index], static_cast<std::int64_t>(index)));
    }
    JSONValue body = JSONValue::Object{{"allowPartialSuccess", true}, {"items", std::move(items)}};

    Bytes answer = request("POST", bulkUpdatePath, body, true, true, stop);

    // An answer that cannot be read says nothing about any keyword: every one is unknown.
    BulkResponse response;
    try {
        response = decode(answer, BulkResponse::fromJson);
    } catch (const AdsAPIError&) {
        response = BulkResponse{};
    }
    if (!response.result && response.error) {
        throw AdsAPIError::api(200, response.error->code, response.error->message,
                               response.error->details.value_or(std::vector<APIErrorDetail>{}));
    }
    return bidUpdateResults(chunk, response);
}

std::vector<BulkUpdateResult> AdsAPIClient::bulkUpdateKeywordBids(const std::vector<KeywordBidUpdate>& updates,
                                                                  int chunkSize, std::stop_token stop) const {
    std::vector<BulkUpdateResult> output;
    output.reserve(updates.size());
    std::size_t size = chunkSize < 2 ? 1 : static_cast<std::size_t>(chunkSize);
    std::size_t start = 0;
    while (start < updates.size()) {
        std::size_t end = std::min(updates.size(), start + size);
        std::vector<KeywordBidUpdate> chunk(updates.begin() + static_cast<std::ptrdiff_t>(start),
                                            updates.begin() + static_cast<std::ptrdiff_t>(end));
        try {
            auto results = postBidUpdateChunk(chunk, stop);
            output.insert(output.end(), results.begin(), results.end());
            start = end;
        } catch (const std::exception& failure) {
            const auto* apiError = dynamic_cast<const AdsAPIError*>(&failure);
            if (apiError != nullptr && apiError->isTooManyItems() && chunk.size() > 1) {
                // Smaller chunks from here on, for the rest of this call.
                size = reducedChunkSize(chunk.size());
                continue;
            }
            // Nothing was applied yet: the update failed as a whole and the caller hears why.
            if (output.empty()) throw;
            // Apple has already acted on the earlier chunks. Throwing would report those bids as
            // failed and keep them out of the bid history, so keep their results: this chunk's
            // fate is unknown (Apple may have acted on it), the rest was never sent.
            std::string text = failure.what();
            for (const auto& update : chunk) output.push_back(unknownResult(update.keywordId, text));
            for (std::size_t i = end; i < updates.size(); ++i) {
                output.push_back({updates[i].keywordId, false, std::string(bidNotSentText), false});
            }
            return output;
        }
    }
    return output;
}

}  // namespace zentor
