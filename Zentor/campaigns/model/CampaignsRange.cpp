/*
 * Holds the chosen report range, saves it, and decides whether its numbers can stay, be restored
 * or must be loaded. refresh turns the range into a key of start and end dates and compares it
 * with the tree's keys; the tree does the restoring and loading and reports back through
 * callbacks. After a manual refresh of the shown range, the totals from before and after are
 * compared and a short note is set, which a timer clears. The owner's tree and revenue objects are
 * dereferenced unchecked, so they must exist before refresh is called.
 */
#include "Zentor/campaigns/model/CampaignsRange.h"

#include <QPointer>
#include <QTimer>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "ZentorCore/drill/TotalsItem.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace zentor {

namespace {

// Used both for the age of the data and for the pause between automatic attempts on one key.
constexpr auto staleAfter = std::chrono::seconds(21600);

}  // namespace

CampaignsRange::CampaignsRange(const CampaignsDependencies& dependencies, CampaignsModel& owner, QObject* parent)
    : QObject(parent), deps_(dependencies), owner_(owner) {
    // With no store given, the range is kept in memory for this run, and the code below can use
    // defaults without a null check.
    if (!deps_.defaults) deps_.defaults = std::make_shared<InMemoryDefaults>();
    rangeSpec_ = savedRangeSpec(*deps_.defaults);
    noteTimer_ = new QTimer(this);
    // Fires once per start, so a note is cleared one noteDelay after it was shown.
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(deps_.noteDelay);
    connect(noteTimer_, &QTimer::timeout, this, [this] { setRefreshNote(std::nullopt); });
}

CampaignsRange::~CampaignsRange() = default;

// The stored value is a string that itself contains JSON, hence the type check and the second
// parse. A missing value, another type or text that fails to parse gives the default range.
ReportRangeSpec CampaignsRange::savedRangeSpec(const UserDefaults& defaults) {
    const std::optional<nlohmann::json> stored = defaults.value(rangeSpecKey);
    if (!stored || !stored->is_string()) return ReportRangeSpec::defaultSpec();
    try {
        return ReportRangeSpec::fromJson(Json::parse(stored->get<std::string>()));
    } catch (const std::exception&) {
        return ReportRangeSpec::defaultSpec();
    }
}

void CampaignsRange::setRangeSpec(const ReportRangeSpec& spec) {
    // An equal range ends here, with no signal and no write.
    if (!assignIfChanged(rangeSpec_, spec)) return;
    emit rangeSpecChanged();
    // Stored as its JSON text, the form the report range has always been saved in.
    deps_.defaults->set(rangeSpecKey, spec.toJson().dump());
}

TimePoint CampaignsRange::today() const { return Days::day(deps_.clock(), deps_.calendar); }

CampaignsRange::Key CampaignsRange::currentKey() const {
    const DayRange range = rangeSpec_.resolve(today());
    return Key{range.startString(), range.endString()};
}

// done is called at once when nothing has to be fetched; otherwise it travels with the restore or
// the load. A forced call goes straight to startLoad.
void CampaignsRange::refresh(bool force, bool automatic, Done done) {
    const Key key = currentKey();
    if (!force) {
        CampaignsTree& tree = *owner_.tree();
        // Both tests are needed: the key must match the range chosen now, and there must be a
        // result to keep.
        if (tree.resultKey() == key && tree.result()) {
            autoRefreshIfStale(deps_.clock(), std::move(done));
            return;
        }
        if (tree.status()->loading() && tree.loadingKey() == key) {
            if (done) done();
            return;
        }
        tree.restore(key, [this, key, done = std::move(done)](CampaignsTree::Restored outcome) mutable {
            switch (outcome) {
                case CampaignsTree::Restored::shown: autoRefreshIfStale(deps_.clock(), std::move(done)); return;
                case CampaignsTree::Restored::missing: startLoad(key, false, false, std::move(done)); return;
                case CampaignsTree::Restored::overtaken: break;
            }
            // A newer restore or load serves the range chosen since.
            if (done) done();
        });
        return;
    }
    startLoad(key, force, automatic, std::move(done));
}

// Joins a running load of the same key unless forced, in which case done is called without waiting
// for that load's end.
void CampaignsRange::startLoad(const Key& key, bool force, bool automatic, Done done) {
    CampaignsTree& tree = *owner_.tree();
    if (tree.status()->loading() && tree.loadingKey() == key && !force) {
        if (done) done();
        return;
    }
    std::optional<NumbersSnapshot> before;
    // Read before the tree starts loading, since the load may change the numbers to compare with.
    // It stays empty for an automatic load or a range not on screen, and then no note follows.
    if (force && !automatic && tree.resultKey() == key && tree.result()) before = numbersSnapshot();
    if (!automatic) {
        noteTimer_->stop();
        setRefreshNote(std::nullopt);
    }
    // The callback can run after this object is destroyed; the guard then turns null and tell
    // returns without touching it or calling done.
    QPointer<CampaignsRange> guard(this);
    tree.startLoad(key, force, automatic, [guard, key, before, done = std::move(done)](CampaignsTree::LoadEnd end) {
        // tell is copyable and keeps its own copies of the snapshot and done, so it can be handed
        // on to wait for the revenue.
        const auto tell = [guard, key, before, end, done] {
            if (!guard) return;
            const CampaignsTree& tree = *guard->owner_.tree();
            // Checked when tell runs, not when the load ends: if another load has started while
            // the revenue was awaited, the generation or the loading state differs and no note
            // appears.
            if (before && end.finished && tree.generation() == end.generation && tree.resultKey() == key &&
                !tree.status()->error() && !tree.cachedAt() && !tree.status()->loading()) {
                guard->showNote(guard->numbersSnapshot().unchanged(*before) ? "Refreshed \u00b7 no changes"
                                                                            : "Refreshed");
            }
            if (done) done();
        };
        // The new numbers of a manual refresh include RevenueCat's once its load is over.
        if (before && end.finished && guard) {
            guard->owner_.revenue()->whenLoaded(tell);
            return;
        }
        tell();
    });
}

// Reloads when the shown result matches the current key, has a fetch time more than 6 hours back
// and nothing is loading. Fetched at 08:00, it is left alone at 14:00 and reloaded at 14:01,
// unless an automatic attempt for this key was made after 08:01.
void CampaignsRange::autoRefreshIfStale(TimePoint now, Done done) {
    const Key key = currentKey();
    const CampaignsTree& tree = *owner_.tree();
    const bool stale = tree.resultKey() == key && tree.result() && tree.fetchedAt() && !tree.status()->loading() &&
                       now - *tree.fetchedAt() > staleAfter;
    auto last = lastAuto_.find(key);
    if (!stale || (last != lastAuto_.end() && now - last->second < staleAfter)) {
        if (done) done();
        return;
    }
    // Remembered before anything loads: a failed attempt is not tried again for 6 hours.
    lastAuto_[key] = now;
    // The first true gets past the shown result, which would otherwise lead back here; the second
    // keeps the load from taking a snapshot or clearing a note.
    refresh(true, true, std::move(done));
}

// Spend and installs must match exactly, but revenue and proceeds are compared only when both
// sides have them. Revenue going from 80 to 95 is a change; going from none to 95 is not.
bool CampaignsRange::NumbersSnapshot::unchanged(const NumbersSnapshot& other) const {
    const auto agree = [](const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
        return !a || !b || *a == *b;
    };
    return spend == other.spend && installs == other.installs && agree(revenue, other.revenue) &&
           agree(proceeds, other.proceeds);
}

// Adds up the campaigns with their attributed revenue, so the result depends on what revenue is
// loaded at the time of the call.
CampaignsRange::NumbersSnapshot CampaignsRange::numbersSnapshot() const {
    std::vector<TotalsItem> items;
    for (const CampaignNode& campaign : owner_.revenue()->attributedCampaigns())
        items.push_back(TotalsItem{campaign.metrics, campaign.attributed, campaign.state()});
    const DrillTotals totals(items);
    return NumbersSnapshot{totals.metrics.spend, totals.metrics.installs, totals.revenue, totals.proceeds};
}

// Stopping first keeps the previous note's countdown from ending this one early.
void CampaignsRange::showNote(const std::string& text) {
    noteTimer_->stop();
    setRefreshNote(text);
    noteTimer_->start();
}

// Setting the same text again sends no signal, though showNote still restarts the countdown.
void CampaignsRange::setRefreshNote(std::optional<std::string> note) {
    if (assignIfChanged(refreshNote_, std::move(note))) emit refreshNoteChanged();
}

}  // namespace zentor
