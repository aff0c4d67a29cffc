#include "Zentor/campaigns/table/DrillRankFacts.h"

#include "Zentor/session/AppSession.h"
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "ZentorCore/platform/Text.h"

namespace zentor::DrillRankFacts {

std::string period(const AppSession& session) {
    return session.parameters()->rangeLabel(session.parameters()->rangeDays()) + " (" +
           asciiLowercased(rawValue(session.parameters()->period())) + ")";
}

std::shared_ptr<const DailyShareIndex> dailyIndex(const AppSession& session) {
    return session.screenState()->rankSource() == RankSource::thisWeek ? session.daily()->sharedIndex() : nullptr;
}

bool loading(const AppSession& session) {
    return session.rank()->loading() ||
           (session.screenState()->rankSource() == RankSource::thisWeek && session.daily()->loading());
}

std::optional<std::string> dailyNote(const AppSession& session) {
    if (session.screenState()->rankSource() != RankSource::thisWeek || session.daily()->loading()) return std::nullopt;
    if (session.daily()->key()) {
        if (session.daily()->index().isEmpty()) return std::string(DailyShare::emptyNote);
        return std::nullopt;
    }
    return session.daily()->error();
}

DrillTable::RankFacts keywordFacts(const AppSession& session) {
    DrillTable::RankFacts facts;
    facts.loading = loading(session);
    facts.loaded = session.rank()->result() != nullptr;
    facts.period = period(session);
    facts.source = session.screenState()->rankSource();
    facts.dailyNewestDay = session.daily()->index().newestDay();
    return facts;
}

}  // namespace zentor::DrillRankFacts
