#pragma once

#include "Zentor/rank/CalmRowDisplay.h"
#include "Zentor/session/KeywordScreenParts.h"
#include "ZentorCore/platform/Clock.h"

#include <optional>
#include <unordered_map>
#include <vector>

class QObject;

namespace zentor {

class NameMask;
class NotesModel;

// The display data of the session's rows, shared by the calm table and the bold board. A row's
// display depends on its status, trend, test bid, bid history, note and the Hide Names state,
// not on the order or the filter: it is kept until `forget()` says one of those changed (or the
// statuses were made anew, or the day changed), so that a re-sort or a search only puts the made
// rows in order.
class RowDisplayCache {
public:
    // The displays of `session.rows->rows()` in order, and how many carry a pending bid change. The
    // pointers hold until the next call.
    std::vector<const CalmRowDisplay*> displays(const KeywordScreenParts& session, NameMask* mask,
                                                const NotesModel* notes, int& marked);
    // The made displays no longer hold; they go at the next call, as shown rows point at them.
    void forget() { stale_ = true; }
    // Forgets the made displays whenever the session makes its statuses anew (a new result,
    // scope or Hide Names state) or something else they show changes: trends, test bids, bid
    // history, notes. `owner` holds this cache and ends the connections.
    void forgetOnChanges(QObject* owner, const KeywordScreenParts& session, NotesModel* notes);

private:
    std::unordered_map<const KeywordRankStatus*, CalmRowDisplay> made_;
    std::unordered_map<const KeywordRankStatus*, CalmRowDisplay> retired_;
    bool stale_ = false;
    // The day the made displays were made on; their bid notes count days from it.
    std::optional<TimePoint> madeOn_;
};

}  // namespace zentor
