#include "Zentor/rank/BoldCardDisplay.h"

#include "ZentorCore/api/Money.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/rank/KeywordFilter.h"

namespace zentor {

BoldCardDisplay BoldCardDisplay::make(const CalmRowDisplay& row, std::size_t position) {
    const KeywordRankStatus& status = *row.status;
    BoldCardDisplay display;
    display.row = &row;
    display.position = position;
    display.kind = status.verdict.kind();
    display.share = QString::fromStdString(ShareFormat::text(status.lowShare, status.highShare));
    if (status.suggestedBid) {
        // Beside a current bid the suggestion takes its currency; alone it is a plain amount.
        display.suggested = QString::fromStdString(
            status.currentBid ? formatMoney(Money::format(*status.suggestedBid), status.currentBid->currency)
                              : Money::format(*status.suggestedBid));
    }
    return display;
}

}  // namespace zentor
