#pragma once

#include "ZentorCore/api/AdsAPIClient.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentor {

// One item of a bulk keyword update: {"correlationId": n, "data": {"id": keywordId,
// "bid": {"amount", "currency"}}}, the money's texts sent exactly as held.
JSONValue bidUpdateItem(const KeywordBidUpdate& update, std::int64_t correlationId);

// The outcome of each update of one chunk from Apple's answer, in the chunk's order. Each
// update takes the item with its index as correlation id, else the item naming its keyword.
// An update Apple's answer says nothing clear about comes back `unknown`.
std::vector<BulkUpdateResult> bidUpdateResults(const std::vector<KeywordBidUpdate>& chunk,
                                               const BulkResponse& response);

// The texts of results whose outcome Apple did not state, and of updates never sent.
inline constexpr const char* bidOutcomeUnknownText = "Apple did not say whether this keyword was changed";
inline constexpr const char* bidUpdateFailedText = "update failed";
inline constexpr const char* bidNotSentText = "Not sent: an earlier request of this bid update failed.";

}  // namespace zentor
