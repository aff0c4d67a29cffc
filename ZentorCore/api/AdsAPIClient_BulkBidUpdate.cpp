#include "ZentorCore/api/AdsAPIClient.h"

#include "ZentorCore/api/AnswerDecoding.h"
#include "ZentorCore/api/BulkBidUpdate.h"

#include <algorithm>
#include <exception>

namespace zentor {

namespace {

constexpr const char* bulkUpdatePath = "/keywords/bulk-update";

// The chunk size after Apple refused a chunk of `refused` updates as too many.
std::size_t reducedChunkSize(std::size_t refused) { return refused < 4 ? 1 : refused / 2; }

}  // namespace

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
            for (const auto& update : chunk) output.push_back({update.keywordId, false, text, true});
            for (std::size_t i = end; i < updates.size(); ++i) {
                output.push_back({updates[i].keywordId, false, std::string(bidNotSentText), false});
            }
            return output;
        }
    }
    return output;
}

}  // namespace zentor
