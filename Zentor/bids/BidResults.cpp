#include "Zentor/bids/BidResults.h"

#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

BidResultsContent BidResultsContent::make(const std::vector<BidChangeResult>& results,
                                          const std::map<std::int64_t, BidVerdict>& verdicts,
                                          const std::optional<std::string>& dryRunText, NameMask* mask) {
    const bool hiding = mask && mask->enabled();
    auto scrubbed = [&](const std::string& text) { return hiding && !text.empty() ? mask->scrub(text) : text; };

    BidResultsContent content;
    int changed = 0;
    for (const BidChangeResult& result : results) {
        const BidChange& change = result.change;
        auto verdict = verdicts.find(change.keywordId);
        const bool hasVerdict = verdict != verdicts.end();
        Row row;
        row.keywordId = change.keywordId;
        row.ok = hasVerdict ? verdict->second.matches() : result.success;
        if (row.ok) {
            row.symbol = "checkmark.circle.fill";
        } else if (result.unknown && !hasVerdict) {
            row.symbol = "questionmark.circle.fill";
        } else {
            row.symbol = "xmark.circle.fill";
        }
        row.keyword = mask ? mask->keyword(change.text) : change.text;
        row.requested = formatMoney(change.newBid.amount, change.newBid.currency);
        if (hasVerdict) {
            row.result = scrubbed(verdict->second.text());
        } else if (result.success) {
            row.result = "Changed";
        } else {
            row.result = "Apple said: " + (result.errorMessage ? scrubbed(*result.errorMessage) : "the update failed");
        }
        if (row.ok) ++changed;
        content.rows.push_back(std::move(row));
    }
    content.allChanged = changed == static_cast<int>(results.size());
    content.title = dryRunText ? *dryRunText
                               : formatInt(changed) + " of " +
                                     counted(static_cast<std::int64_t>(results.size()), "bid") + " changed";
    return content;
}

}  // namespace zentor
