#pragma once

#include <QObject>

#include "Zentor/session/FetchKey.h"

#include <cstdint>
#include <string>

namespace zentor {

// What the session's rank check asks Apple for: the period, how many days back, the slot,
// and whether paused campaigns count (the user's choice, or the campaign screens' keyword
// tables once they load). Main thread; setters tell observers only about a change.
class RankParameters : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Period period() const { return period_; }
    void setPeriod(Period period);
    std::int64_t rangeDays() const { return rangeDays_; }
    void setRangeDays(std::int64_t days);
    Slot slot() const { return slot_; }
    void setSlot(Slot slot);
    bool includePaused() const { return includePaused_; }
    void setIncludePaused(bool on);
    // Set once the campaign screens' keyword tables load, and never cleared.
    bool keywordScreensWantPaused() const { return keywordScreensWantPaused_; }
    void setKeywordScreensWantPaused(bool on);
    // Period, days, slot, and paused campaigns when the user or the keyword tables want them.
    FetchKey fetchKey() const;

    // "Last week", "Last 2 weeks", "Last 7 days" for the current period.
    std::string rangeLabel(std::int64_t days) const;
    static std::string rangeLabel(Period period, std::int64_t days);

signals:
    void periodChanged();
    void rangeDaysChanged();
    void slotChanged();
    void includePausedChanged();
    void keywordScreensWantPausedChanged();

private:
    Period period_ = Period::weekly;
    std::int64_t rangeDays_ = 7;
    Slot slot_ = Slot::first;
    bool includePaused_ = false;
    bool keywordScreensWantPaused_ = false;
};

}  // namespace zentor
