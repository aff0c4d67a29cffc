#include "ZentorCore/api/BulkBidUpdate.h"

#include <map>

namespace zentor {

namespace {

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

}  // namespace zentor
