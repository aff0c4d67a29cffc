#include "Zentor/session/FetchKey.h"

namespace zentor {

std::string rawValue(Period period) { return period == Period::weekly ? "Weekly" : "Daily"; }

std::string rawValue(Slot slot) { return slot == Slot::first ? "First position" : "All positions"; }

std::optional<Period> periodFromRawValue(std::string_view text) {
    for (Period period : allPeriods()) {
        if (rawValue(period) == text) return period;
    }
    return std::nullopt;
}

std::optional<Slot> slotFromRawValue(std::string_view text) {
    for (Slot slot : allSlots()) {
        if (rawValue(slot) == text) return slot;
    }
    return std::nullopt;
}

const std::vector<Period>& allPeriods() {
    static const std::vector<Period> periods{Period::weekly, Period::daily};
    return periods;
}

const std::vector<Slot>& allSlots() {
    static const std::vector<Slot> all{Slot::first, Slot::all};
    return all;
}

ImpressionShareGranularity granularity(Period period) {
    return period == Period::weekly ? ImpressionShareGranularity::weekly : ImpressionShareGranularity::daily;
}

ImpressionShareReportType reportType(Slot slot) {
    return slot == Slot::first ? ImpressionShareReportType::firstSlot : ImpressionShareReportType::allSlots;
}

}  // namespace zentor
