#include "Zentor/rank/BoldCardDisplay.h"

#include "Zentor/look/MoneyFormat.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/rank/KeywordFilter.h"

namespace zentor {

BoldCardDisplay BoldCardDisplay::make(const KeywordRow& row, std::size_t position, bool testBid,
                                      std::optional<BidChangeEntry> pending, const Context& context) {
    const KeywordRankStatus& status = *row.status;
    BoldCardDisplay display;
    display.row = CalmRowDisplay::make(row, context.mask, testBid, std::move(pending));
    display.position = position;
    display.kind = status.verdict.kind();
    display.share = QString::fromStdString(ShareFormat::text(status.lowShare, status.highShare));
    if (status.suggestedBid) {
        // Beside a current bid the suggestion takes its currency; alone it is a plain amount.
        display.suggested = QString::fromStdString(
            status.currentBid ? formatMoney(Money::format(*status.suggestedBid), status.currentBid->currency)
                              : Money::format(*status.suggestedBid));
    }
    if (context.history) {
        display.bidNote = BidHistoryText::note(
            *context.history, status.keywordId, status.country, status.modifiedAt, status.createdAt, context.now,
            context.calendar, [](const Money& money) { return formatMoney(money.amount, money.currency); });
    }
    return display;
}

}  // namespace zentor
