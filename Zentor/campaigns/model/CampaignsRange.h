#pragma once

#include <QObject>

#include "Zentor/campaigns/model/CampaignsDependencies.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/rank/ReportRange.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace zentor {

class CampaignsModel;
class UserDefaults;

// The report range of the campaign screens and its refresh: whether the shown drill-down can
// stay, the disk cache can serve or Apple Ads must be read; the automatic refresh of data
// older than 6 hours; the note after a manual refresh. It drives the tree and waits for the
// RevenueCat join through the owner.
//
// Main thread only. Setters tell observers only about a change.
class CampaignsRange : public QObject {
    Q_OBJECT

public:
    using Key = CampaignsTree::Key;
    using Done = std::function<void()>;

    static constexpr const char* rangeSpecKey = "campaignsRangeSpec";

    // Reads the range from the defaults (in memory when null).
    CampaignsRange(const CampaignsDependencies& dependencies, CampaignsModel& owner, QObject* parent = nullptr);
    ~CampaignsRange() override;

    const ReportRangeSpec& rangeSpec() const { return rangeSpec_; }
    // Stores a different report range; loads nothing (the next refresh does).
    void setRangeSpec(const ReportRangeSpec& spec);
    // The stored report range, or the last 7 days when there is none or it does not read.
    static ReportRangeSpec savedRangeSpec(const UserDefaults& defaults);

    // The UTC day that counts as today: the user's calendar date on the model's clock.
    TimePoint today() const;
    const ZonedCalendar& calendar() const { return deps_.calendar; }
    // The key of the days the report range covers today.
    Key currentKey() const;

    // Brings the shown drill-down in line with the report range: without `force` the shown
    // tree of the range stays and the disk cache serves before Apple Ads; with it Apple Ads
    // is read, and (unless `automatic`) a note tells whether the numbers changed. `done` runs
    // on the main thread when the load it started has ended, at once when it started none.
    void refresh(bool force, bool automatic, Done done = {});
    // Reads the range again when its shown numbers are more than 6 hours old, at most once
    // every 6 hours per range whatever came of the last attempt.
    void autoRefreshIfStale(TimePoint now, Done done = {});

    // The four numbers a manual refresh compares.
    struct NumbersSnapshot {
        Decimal spend;
        std::int64_t installs = 0;
        std::optional<Decimal> revenue;
        std::optional<Decimal> proceeds;

        // Spend and installs equal; revenue and proceeds equal or missing on a side.
        bool unchanged(const NumbersSnapshot& other) const;
    };
    NumbersSnapshot numbersSnapshot() const;

    const std::optional<std::string>& refreshNote() const { return refreshNote_; }
    // Shows the note for its full time, replacing any earlier one.
    void showNote(const std::string& text);

signals:
    void rangeSpecChanged();
    void refreshNoteChanged();

private:
    void startLoad(const Key& key, bool force, bool automatic, Done done);
    void setRefreshNote(std::optional<std::string> note);

    CampaignsDependencies deps_;
    CampaignsModel& owner_;
    ReportRangeSpec rangeSpec_;
    std::optional<std::string> refreshNote_;
    std::map<Key, TimePoint> lastAuto_;
    QTimer* noteTimer_ = nullptr;
};

}  // namespace zentor
