#include "Zentor/session/RankParameters.h"

#include "Zentor/foundation/AssignIfChanged.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

void RankParameters::setPeriod(Period period) {
    if (assignIfChanged(period_, period)) emit periodChanged();
}

void RankParameters::setRangeDays(std::int64_t days) {
    if (assignIfChanged(rangeDays_, days)) emit rangeDaysChanged();
}

void RankParameters::setSlot(Slot slot) {
    if (assignIfChanged(slot_, slot)) emit slotChanged();
}

void RankParameters::setIncludePaused(bool on) {
    if (assignIfChanged(includePaused_, on)) emit includePausedChanged();
}

void RankParameters::setKeywordScreensWantPaused(bool on) {
    if (assignIfChanged(keywordScreensWantPaused_, on)) emit keywordScreensWantPausedChanged();
}

FetchKey RankParameters::fetchKey() const {
    return FetchKey{period_, rangeDays_, slot_, includePaused_ || keywordScreensWantPaused_};
}

std::string RankParameters::rangeLabel(std::int64_t days) const { return rangeLabel(period_, days); }

std::string RankParameters::rangeLabel(Period period, std::int64_t days) {
    if (period == Period::daily) return "Last " + counted(days, "day");
    if (days <= 7) return "Last week";
    return "Last " + counted((days + 6) / 7, "week");
}

}  // namespace zentor
