/*
 * Sets two cards side by side and feeds both from the session through one refresh. A changed
 * filter, row set, rank result or look leads there, while clicks on the cards go back to the
 * session as raise targets or a toggled verdict kind.
 */
#include "Zentor/rank/RankBoldCards.h"

#include "Zentor/rank/BoldBehindCard.h"
#include "Zentor/rank/BoldSummaryCard.h"
#include "Zentor/rank/RaiseAllBehind.h"
#include "Zentor/rank/RatioRow.h"
#include "Zentor/rank/VerdictToggle.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionRows.h"

namespace zentor {

RankBoldCards::RankBoldCards(const KeywordScreenParts& session, QWidget* parent)
    : LookWidget(parent), session_(session) {
    setObjectName(QStringLiteral("rankBoldCards"));
    row_ = new RatioRow(1.2, 12, this);
    behind_ = new BoldBehindCard(this);
    summary_ = new BoldSummaryCard(this);
    row_->addWidget(behind_);
    row_->addWidget(summary_);

    // The statuses are read at the click, not when the card was last drawn, so the preview gets
    // the rows as they are now.
    connect(behind_, &BoldBehindCard::raiseRequested, this,
            [this] { raiseAllBehind(session_.rows->visibleStatuses(), *session_.sheets); });
    connect(summary_, &BoldSummaryCard::kindToggled, this,
            [this](VerdictKind kind) { toggleVerdictKind(kind, *session_.state); });
    connect(session_.state, &KeywordScreenState::filterChanged, this, &RankBoldCards::refresh);
    connect(session_.rows, &SessionRows::rowsChanged, this, &RankBoldCards::refresh);
    connect(session_.rank, &RankRefresh::resultChanged, this, &RankBoldCards::refresh);
    // First fill; the signals above tell only of later changes.
    refresh();
}

void RankBoldCards::lookChangedEvent() { refresh(); }

// Sets the full state of both cards each time, so it may be called in any order and repeatedly.
void RankBoldCards::refresh() {
    // These cards only ever stand in the bold look; the palette gives light or dark.
    const LookTheme bold = AppLooks::theme(AppLook::bold, colorSchemeOf(palette()));
    const VerdictCounts& counts = session_.rows->verdictCounts();
    // Stays empty until there is a rank result, and the summary card is then given no range.
    std::optional<DayRange> range;
    if (session_.rank->result()) range = session_.rank->result()->range;
    behind_->setState(counts.behind, bold);
    summary_->setState(counts, session_.state->filter(), range, bold);
}

}  // namespace zentor
