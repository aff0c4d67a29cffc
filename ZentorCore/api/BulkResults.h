#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/api/Wire.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One requested bid change; the bulk update sends the money's texts exactly as held.
struct KeywordBidUpdate {
    std::int64_t keywordId = 0;
    Money newBid{};

    friend bool operator==(const KeywordBidUpdate&, const KeywordBidUpdate&) = default;
};

// The outcome of one keyword of a bulk bid update.
struct BulkUpdateResult {
    std::int64_t keywordId = 0;
    bool success = false;                       // Apple applied the new bid
    std::optional<std::string> errorMessage{};  // Apple's message, else the updater's own text
    bool unknown = false;                       // Apple's answer did not say

    friend bool operator==(const BulkUpdateResult&, const BulkUpdateResult&) = default;
};

// One item of a bulk create or bulk update answer. Reading never fails: an item yields
// whatever it says, and the caller decides what an item without a clear verdict means.
struct BulkItem {
    std::optional<std::int64_t> correlationId{};
    std::optional<bool> success{};
    std::optional<APIErrorBody> error{};
    std::optional<std::vector<APIErrorDetail>> errors{};
    std::optional<std::int64_t> keywordId{};   // "id" inside "result", else inside "data"
    std::optional<Money> resultBid{};          // "bid" inside "result", else inside "data"
    std::optional<std::string> resultStamp{};  // "modificationTime" inside "result", else "data"
    bool hasResult = false;                    // the item has a "result" or a "data" object

    // Every message of the item (the error's, its details', then the errors'), joined with
    // "; "; empty messages count, absent ones do not. Nothing when there is no message.
    std::optional<std::string> errorText() const;

    friend bool operator==(const BulkItem&, const BulkItem&) = default;
    static BulkItem fromJson(const Json& json);
};

// The answer of a bulk create or bulk update; never fails to read.
struct BulkResponse {
    std::optional<std::vector<BulkItem>> result{};
    std::optional<APIErrorBody> error{};

    static BulkResponse fromJson(const Json& json);
};

}  // namespace zentor
