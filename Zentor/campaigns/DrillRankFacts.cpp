/*
 * Reads the session and turns its rank and daily share state into what a drill table shows. Daily
 * data matters only while the rank source is this week; the functions test that themselves, so
 * callers need not.
 */
#include "Zentor/campaigns/DrillRankFacts.h"

#include "Zentor/session/AppSession.h"
#include "ZentorCore/platform/Text.h"

namespace zentor::DrillRankFacts {

std::string period(const AppSession& session) {
    return session.rangeLabel(session.rangeDays()) + " (" + asciiLowercased(rawValue(session.period())) + ")";
}

// The index belongs to the session, so the pointer must not outlive it; null means that daily
// shares do not apply.
const DailyShareIndex* dailyIndex(const AppSession& session) {
    return session.rankSource() == RankSource::thisWeek ? &session.dailyIndex() : nullptr;
}

bool loading(const AppSession& session) {
    return session.loading() || (session.rankSource() == RankSource::thisWeek && session.dailyLoading());
}

std::optional<std::string> dailyNote(const AppSession& session) {
    if (session.rankSource() != RankSource::thisWeek || session.dailyLoading()) return std::nullopt;
    // With a key, only an empty index is worth a note. Without one, the session's error, if it has
    // any, becomes the note.
    if (session.dailyKey()) {
        if (session.dailyIndex().isEmpty()) return std::string(DailyShare::emptyNote);
        return std::nullopt;
    }
    return session.dailyError();
}

DrillTable::RankFacts keywordFacts(const AppSession& session) {
    DrillTable::RankFacts facts;
    facts.loading = loading(session);
    facts.loaded = session.result() != nullptr;
    facts.period = period(session);
    facts.source = session.rankSource();
    facts.dailyNewestDay = session.dailyIndex().newestDay();
    return facts;
}

}  // namespace zentor::DrillRankFacts
