// Whether the shown drill-down can stay, the disk cache can serve or Apple Ads must be read;
// the automatic refresh of data older than 6 hours; the note after a manual refresh.
#include <QTimer>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "ZentorCore/drill/TotalsItem.h"

namespace zentor {

namespace {

// 21600 seconds are 6 hours. Data exactly 6 hours old still counts as fresh, while an automatic
// attempt exactly 6 hours ago no longer blocks the next one.
constexpr auto staleAfter = std::chrono::seconds(21600);

}  // namespace

TimePoint CampaignsModel::today() const { return Days::day(deps_.clock(), deps_.calendar); }

// The key holds resolved dates, not the range's definition, so a range that depends on today gets
// a new key once the day changes and the old result stops matching.
CampaignsModel::Key CampaignsModel::currentKey() const {
    const DayRange range = rangeSpec_.resolve(today());
    return Key{range.startString(), range.endString()};
}

// Tries the cheapest source first: the result on screen, a load already running for the same key,
// the restore, then a new load. With force all of these are skipped.
void CampaignsModel::refresh(bool force, bool automatic, Done done) {
    const Key key = currentKey();
    if (!force) {
        if (resultKey_ == key && result()) {
            autoRefreshIfStale(deps_.clock(), std::move(done));
            return;
        }
        if (loading_ && loadingKey_ == key) {
            if (done) done();
            return;
        }
        // The lambda is mutable because it moves done onward; each outcome hands it on or calls
        // it, once.
        restore(key, [this, key, done = std::move(done)](Restored outcome) mutable {
            switch (outcome) {
                case Restored::shown: autoRefreshIfStale(deps_.clock(), std::move(done)); return;
                case Restored::missing: startLoad(key, false, false, std::move(done)); return;
                case Restored::overtaken: break;
            }
            // A newer restore or load serves the range chosen since.
            if (done) done();
        });
        return;
    }
    startLoad(key, force, automatic, std::move(done));
}

// An unforced call for the key already loading starts nothing and calls done at once, not when
// that load ends. Any other running load is abandoned first.
void CampaignsModel::startLoad(const Key& key, bool force, bool automatic, Done done) {
    if (loading_) {
        if (loadingKey_ == key && !force) {
            if (done) done();
            return;
        }
        abandonLoad();
    }
    auto load = std::make_shared<FullLoad>();
    load->key = key;
    load->force = force;
    load->done = std::move(done);
    // Taken before the test bids and the revenue are dropped below, while the old numbers are
    // still there. A filled snapshot also tells afterLoad that a note is due, so it stays empty
    // for automatic loads and for a range not yet shown.
    if (force && !automatic && resultKey_ == key && result()) load->before = numbersSnapshot();

    autoRun_ = automatic;
    if (!automatic) {
        noteTimer_->stop();
        setRefreshNote(std::nullopt);
    }
    setLoading(true);
    loadingKey_ = key;
    ++treeRequests_;
    // The load carries its own generation, by which afterLoad can tell whether a newer one has
    // begun.
    load->generation = bumpGeneration();
    currentLoad_ = load;
    forgetTestBids();
    setError(std::nullopt);
    setProgress(CheckProgress{0, 1, "Loading campaigns"});
    if (force) dropRevenueOf(key);
    loadRevenue(key.range(deps_.clock()), force);
    this->load(load);
}

void CampaignsModel::afterLoad(const LoadPtr& load) {
    const auto tell = [this, load] {
        // The note needs this very load's result on screen: same generation and key, no error, not
        // from the cache, nothing loading. done is called whether or not a note is shown.
        if (load->before && generation_ == load->generation && resultKey_ == load->key && !error_ && !cachedAt_ &&
            !loading_) {
            showNote(numbersSnapshot().unchanged(*load->before) ? "Refreshed \u00b7 no changes" : "Refreshed");
        }
        if (load->done) load->done();
    };
    // The new numbers of a manual refresh include RevenueCat's once its load is over.
    if (load->before && rcRunning_) {
        // The conditions are tested when the waiter runs, so a load begun in the meantime
        // suppresses the note.
        rcWaiters_.push_back(tell);
        return;
    }
    tell();
}

// Numbers fetched 7 hours ago are reloaded if no automatic attempt was made for this key, but not
// if one was made 2 hours ago; then done is simply called.
void CampaignsModel::autoRefreshIfStale(TimePoint now, Done done) {
    const Key key = currentKey();
    const bool stale = resultKey_ == key && result() && fetchedAt_ && !loading_ && now - *fetchedAt_ > staleAfter;
    auto last = lastAuto_.find(key);
    if (!stale || (last != lastAuto_.end() && now - last->second < staleAfter)) {
        if (done) done();
        return;
    }
    // Remembered before anything loads: a failed attempt is not tried again for 6 hours.
    lastAuto_[key] = now;
    // Without force, refresh would find the shown result and come back here, where the time just
    // stored would stop it.
    refresh(true, true, std::move(done));
}

// Revenue or proceeds missing on either side count as equal: spend 50 and installs 10 both times,
// with revenue 120 before and none now, is unchanged.
bool CampaignsModel::NumbersSnapshot::unchanged(const NumbersSnapshot& other) const {
    const auto agree = [](const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
        return !a || !b || *a == *b;
    };
    return spend == other.spend && installs == other.installs && agree(revenue, other.revenue) &&
           agree(proceeds, other.proceeds);
}

CampaignsModel::NumbersSnapshot CampaignsModel::numbersSnapshot() const {
    std::vector<TotalsItem> items;
    for (const CampaignNode& campaign : attributedCampaigns())
        items.push_back(TotalsItem{campaign.metrics, campaign.attributed, campaign.state()});
    const DrillTotals totals(items);
    return NumbersSnapshot{totals.metrics.spend, totals.metrics.installs, totals.revenue, totals.proceeds};
}

// The timer starts anew with each note, so the countdown of an earlier note can't clear this one
// too soon.
void CampaignsModel::showNote(const std::string& text) {
    noteTimer_->stop();
    setRefreshNote(text);
    noteTimer_->start();
}

}  // namespace zentor
