#pragma once

#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidVerdict.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

class NameMask;

// What the results views show, worked out once from the results and verdicts.
struct BidResultsContent {
    struct Row {
        std::int64_t keywordId = 0;
        bool ok = false;
        std::string symbol;     // checkmark, question mark (unknown, not read back) or cross
        std::string keyword;    // through the name mask
        std::string requested;  // the requested bid as money
        std::string result;     // the verdict, "Changed" or "Apple said: …"
    };
    std::string title;  // the test-mode text, or "2 of 3 bids changed"
    bool allChanged = true;
    std::vector<Row> rows;

    // `mask` hides keywords and scrubs messages while it hides names; none leaves them.
    static BidResultsContent make(const std::vector<BidChangeResult>& results,
                                  const std::map<std::int64_t, BidVerdict>& verdicts,
                                  const std::optional<std::string>& dryRunText, NameMask* mask);
};

}  // namespace zentor
