#include "Zentor/rank/RowDisplayCache.h"

#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/platform/MoneyFormat.h"

#include <optional>

namespace zentor {

void RowDisplayCache::forgetOnChanges(QObject* owner, const KeywordScreenParts& session, NotesModel* notes) {
    // Displays are keyed by status, so they go whenever the session makes its statuses anew
    // (which also covers a new result, scope and Hide Names state); the rest is what they show
    // beside the status.
    auto forgetAll = [this] { forget(); };
    QObject::connect(session.rows, &SessionRows::statusesReplaced, owner, forgetAll);
    QObject::connect(session.rank, &RankRefresh::trendsChanged, owner, forgetAll);
    for (auto signal : {&SessionBids::testBidIdsChanged, &SessionBids::historyChanged})
        QObject::connect(session.bids, signal, owner, forgetAll);
    if (notes) QObject::connect(notes, &NotesModel::fileChanged, owner, [this] { forget(); });
}

std::vector<const CalmRowDisplay*> RowDisplayCache::displays(const KeywordScreenParts& session, NameMask* mask,
                                                             const NotesModel* notes, int& marked) {
    // The displays of the previous call stay alive until now: callers showed them until this
    // call replaced what they point at.
    retired_.clear();
    // The bid notes say "today" or "3 days ago": made on another day, they no longer hold.
    const TimePoint today = Days::day(session.clock(), session.calendar);
    if (madeOn_ != today) {
        stale_ = true;
        madeOn_ = today;
    }
    if (stale_) {
        retired_.swap(made_);
        stale_ = false;
    }
    const auto& rows = session.rows->rows();
    std::vector<const CalmRowDisplay*> shown;
    shown.reserve(rows.size());
    const auto& testIds = session.bids->testBidIds();
    const std::string reportEnd = session.rows->reportEnd();
    const std::optional<std::int64_t> accountId = session.adAccountId;
    const std::string& adamId = session.adamId;
    const TimePoint now = session.clock();
    const ZonedCalendar& calendar = session.calendar;
    const BidHistoryText::MoneyText money = [](const Money& amount) {
        return formatMoney(amount.amount, amount.currency);
    };
    marked = 0;
    for (const auto& row : rows) {
        const KeywordRankStatus& status = *row.status;
        auto made = made_.find(&status);
        if (made == made_.end()) {
            // Each row looks only at its own keyword's changes.
            const BidHistory& history = session.bids->historyOf(status.keywordId);
            auto pending = history.pending(status.keywordId, status.country, reportEnd);
            auto bidNote = BidHistoryText::note(history, status.keywordId, status.modifiedAt, status.createdAt, now,
                                                calendar, money);
            const RowNote* note =
                notes ? notes->note(NoteKey{accountId, adamId, NoteKind::keyword, status.keywordId}) : nullptr;
            made = made_
                       .emplace(&status, CalmRowDisplay::make(row, mask, testIds.count(status.keywordId) > 0,
                                                              std::move(pending), std::move(bidNote), note))
                       .first;
        }
        if (made->second.pending) ++marked;
        shown.push_back(&made->second);
    }
    return shown;
}

}  // namespace zentor
