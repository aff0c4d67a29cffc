/*
 * Joins RevenueCat figures to the campaigns of the shown tree. loadRevenue opens an attribution
 * load that runs through connectionRead, then fetchAttribution, and ends in endRevenueLoad, which
 * releases the callbacks parked by whenLoaded. Each step compares its generation number with
 * rcGeneration_, so an overtaken load falls silent. Keyword revenue takes a separate path, by
 * campaign: memory, then disk, then RevenueCat with the target that the attribution load found.
 * Both paths raise joinGeneration_ when the figures that attributedCampaigns joins have changed.
 */
#include "Zentor/campaigns/model/CampaignsRevenue.h"

#include <QPointer>
#include <QThreadPool>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/revenuecat/model/RevenueCatConnection.h"
#include "ZentorCore/platform/ErrorPtr.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatKeywordCache.h"

namespace zentor {

namespace {

// What one attribution request brought: the match, and the numbers of a matched app.
struct AttributionAnswer {
    // On success the attribution is set only for a match of kind target; the other kinds carry no
    // numbers. An error outranks both fields, so it is looked at first.
    RevenueCatMatch match;
    std::optional<RevenueCatAttribution> attribution;
    std::exception_ptr error;
};

}  // namespace

// The words go into revenueStamp, so two kinds must not share one. The switch has no default,
// which lets a compiler that checks enum switches point out a kind added without a word.
std::string CampaignsRevenue::RCState::word() const {
    switch (kind) {
        case Kind::failed: return "failed";
        case Kind::off: return "off";
        case Kind::loading: return "loading";
        case Kind::ready: return "ready";
        case Kind::needsChoice: return "choice";
        case Kind::attributionNotSetUp: return "notsetup";
    }
    return "off";
}

CampaignsRevenue::CampaignsRevenue(const CampaignsDependencies& dependencies, CampaignsModel& owner, QObject* parent)
    : QObject(parent), deps_(dependencies), owner_(owner) {}

// Two stop sources because the loads live differently: rcStop_ belongs to the current attribution
// load and is replaced with each new one, lifetime_ spans every keyword load.
CampaignsRevenue::~CampaignsRevenue() {
    // Loads still out stop, and nothing they bring is applied.
    rcStop_.request_stop();
    lifetime_.request_stop();
}

std::string CampaignsRevenue::rangeStamp(const DayRange& range) const {
    return deps_.adamId + "|" + range.startString() + "|" + range.endString();
}

std::string CampaignsRevenue::revenueStamp() const {
    // Reads like "<app>|<start>|<end>|true|ready". The message of a failure is not part of it, so
    // two failures with different texts over one range give the same stamp.
    return rcRangeStamp_ + "|" + (rcConfigured_ ? "true" : "false") + "|" + rcState_.word();
}

bool CampaignsRevenue::revenueLoading(bool keywords) const {
    // Keyword loads count whatever their campaign or range: one entry in kwInflight_ is enough to
    // report loading when `keywords` is set.
    return rcConfigured_ && (rcState_.kind == RCState::Kind::loading || (keywords && !kwInflight_.empty()));
}

std::string CampaignsRevenue::revenueReason() const {
    switch (rcState_.kind) {
        case RCState::Kind::off: return "Connect RevenueCat";
        case RCState::Kind::loading: return "Loading RevenueCat\u2026";
        case RCState::Kind::ready: return "No RevenueCat data in this period";
        case RCState::Kind::needsChoice: return "Choose the RevenueCat project";
        case RCState::Kind::attributionNotSetUp: return "Apple Ads is not connected in RevenueCat";
        case RCState::Kind::failed: return "RevenueCat could not be read";
    }
    return "Connect RevenueCat";
}

std::vector<CampaignNode> CampaignsRevenue::attributedCampaigns() const {
    const std::optional<DrillDownResult>& result = owner_.tree()->result();
    if (!result) return {};
    // Keyword rows need an attribution to be joined into; until there is one the campaigns go out
    // as the tree has them.
    if (!attribution_) return result->campaigns;
    // Joined on a copy, so attribution_ stays as RevenueCat gave it. A scoped keyword row replaces
    // the attribution's row of the same key, it is not added to it.
    RevenueCatAttribution joined = *attribution_;
    for (const auto& [key, metrics] : scopedKeywords_) joined.byKeyword.insert_or_assign(key, metrics);
    return joined.apply(result->campaigns);
}

// The choice is left out of the comparison on purpose of the key: entries for "auto" and for a
// picked project both go, while other apps and other days stay.
void CampaignsRevenue::dropRevenueOf(const std::string& start, const std::string& end) {
    for (auto it = rcCache_.begin(); it != rcCache_.end();) {
        if (it->first.adamId == deps_.adamId && it->first.start == start && it->first.end == end)
            it = rcCache_.erase(it);
        else
            ++it;
    }
}

void CampaignsRevenue::loadRevenue(const DayRange& range, bool force) {
    const std::string stamp = rangeStamp(range);
    // The stamp is set when a load starts, not when it succeeds, so a range that failed also
    // counts as loaded here and is read again only with `force`.
    if (!force && stamp == rcRangeStamp_) return;
    if (!scopedKeywords_.empty()) {
        // These rows belong to the range being left; kept, they would be joined into the new
        // range's campaigns. The count rises before the signal so that an observer reading it sees
        // the new value.
        scopedKeywords_.clear();
        ++joinGeneration_;
        emit scopedKeywordsChanged();
    }
    // Holds until the next load that gets this far: after a forced one, keyword loads skip reading
    // the disk cache but still write their answers to it.
    kwBypassDisk_ = force;
    if (force) {
        // Only this app's entries for these days go. rcCache_ is not touched, so a forced load can
        // still be answered from it in connectionRead unless dropRevenueOf or reloadRevenue
        // emptied it first.
        for (auto it = kwMemory_.begin(); it != kwMemory_.end();) {
            const KWKey& key = it->first;
            if (key.adamId == deps_.adamId && key.start == range.startString() && key.end == range.endString())
                it = kwMemory_.erase(it);
            else
                ++it;
        }
    }
    if (assignIfChanged(rcRangeStamp_, stamp)) emit rcRangeStampChanged();
    rcRange_ = range;
    // Cleared before anything is asked, so the old range's figures are not shown under the new
    // range while the load runs.
    setAttribution(std::nullopt);
    // Without a known connection the state stays as it was until connectionRead has found out
    // whether there is one.
    if (rcConfigured_) setRcState(RCState::of(RCState::Kind::loading));

    // The running load gives way; what it brings is dropped.
    rcStop_.request_stop();
    // A stop source cannot be re-armed once stop was requested, so the new load needs its own.
    // Tokens handed out earlier stay tied to the old one.
    rcStop_ = std::stop_source();
    // With load 4 running, this makes 5; each later step of load 4 then sees 4 != 5 and returns.
    // It does so without calling endRevenueLoad, so callbacks waiting on load 4 stay queued and
    // run when load 5 ends.
    const std::uint64_t generation = ++rcGeneration_;
    rcRunning_ = true;
    setRcNote(std::nullopt);
    if (!deps_.revenueCat) {
        connectionRead(generation, range, false, RevenueCatChoice::none());
        return;
    }
    // The answer may come after this object is gone; the guard then reads as null and the answer
    // is dropped.
    QPointer<CampaignsRevenue> guard(this);
    deps_.revenueCat->readState(deps_.adamId, [guard, generation, range](bool connected, RevenueCatChoice choice) {
        if (guard) guard->connectionRead(generation, range, connected, connected ? choice : RevenueCatChoice::none());
    });
}

void CampaignsRevenue::connectionRead(std::uint64_t generation, DayRange range, bool connected,
                                      RevenueCatChoice choice) {
    if (generation != rcGeneration_) return;
    // A connection whose choice is none counts as off, just like no connection.
    if (!connected || choice.kind == RevenueCatChoice::Kind::none) {
        setRcConfigured(false);
        setRcState(RCState::of(RCState::Kind::off));
        endRevenueLoad();
        return;
    }
    setRcConfigured(true);
    // The choice is part of the key, so picking another project misses the cache instead of
    // showing the former one's figures. A choice with no stored form is filed under "auto".
    RCKey key{deps_.adamId, range.startString(), range.endString(), choice.stored().value_or("auto")};
    auto cached = rcCache_.find(key);
    if (cached != rcCache_.end()) {
        setAttribution(cached->second);
        setRcState(RCState::of(RCState::Kind::ready));
        // Of several notes only the first is shown; an empty list clears the note.
        setRcNote(cached->second.notes.empty() ? std::nullopt : std::optional(cached->second.notes.front()));
        endRevenueLoad();
        return;
    }
    setRcState(RCState::of(RCState::Kind::loading));
    if (!deps_.bundleId) {
        fetchAttribution(generation, range, key, choice, std::nullopt);
        return;
    }
    QPointer<CampaignsRevenue> guard(this);
    deps_.bundleId([guard, generation, range, key, choice](const std::optional<std::string>& bundleId) {
        if (guard) guard->fetchAttribution(generation, range, key, choice, bundleId);
    });
}

void CampaignsRevenue::fetchAttribution(std::uint64_t generation, DayRange range, RCKey key, RevenueCatChoice choice,
                                        std::optional<std::string> bundleId) {
    if (generation != rcGeneration_) return;
    const std::optional<std::string> appName = deps_.appName ? std::optional(deps_.appName()) : std::nullopt;
    const std::stop_token stop = rcStop_.get_token();
    // Runs on the main thread with a bare `this`, so whoever calls it must know the object still
    // exists; the directory callback checks its guard first. The generation is tested again
    // because a newer load may have started while the worker ran.
    const auto apply = [this, generation, key, choice, bundleId,
                        connection = deps_.revenueCat](AttributionAnswer answer) {
        if (generation != rcGeneration_) return;
        if (answer.error) {
            if (isCancellation(answer.error)) return endRevenueLoad();
            try {
                std::rethrow_exception(answer.error);
            } catch (const RevenueCatError& error) {
                // Kept apart from other failures because it has its own state and its own text in
                // revenueReason.
                if (error.kind() == RevenueCatError::Kind::attributionNotSetUp)
                    setRcState(RCState::of(RCState::Kind::attributionNotSetUp));
                else
                    setRcState(RCState::failed(error.description(), error.technicalDetails()));
            } catch (...) {
                setRcState(RCState::failed(connection->message(answer.error), connection->details(answer.error)));
            }
            return endRevenueLoad();
        }
        switch (answer.match.kind) {
            case RevenueCatMatch::Kind::target:
                // Keyword loads take their target from here. Target, cache and attribution are set
                // before the state turns ready, so an observer of rcStateChanged finds the figures
                // in place.
                rcTarget_ = answer.match.target;
                // The attribution is present here: the worker either filled it or left an error,
                // and errors were dealt with above.
                rcCache_[key] = *answer.attribution;
                setAttribution(answer.attribution);
                setRcNote(answer.attribution->notes.empty() ? std::nullopt
                                                            : std::optional(answer.attribution->notes.front()));
                setRcState(RCState::of(RCState::Kind::ready));
                break;
            case RevenueCatMatch::Kind::needsChoice: setRcState(RCState::of(RCState::Kind::needsChoice)); break;
            case RevenueCatMatch::Kind::disabled:
                setRcConfigured(false);
                setRcState(RCState::of(RCState::Kind::off));
                break;
            case RevenueCatMatch::Kind::notFound: {
                const std::string pick =
                    "This app was not found in your RevenueCat projects. Pick it in Settings > "
                    "RevenueCat.";
                // The text depends on what was known. With a bundle id, that id goes into the
                // details; without one but with an explicit choice, the plain advice is enough;
                // without one under the automatic choice, the missing id is itself the reason
                // given.
                if (bundleId)
                    setRcState(RCState::failed(pick, "bundle id " + *bundleId));
                else if (choice.kind != RevenueCatChoice::Kind::automatic)
                    setRcState(RCState::failed(pick, std::nullopt));
                else
                    setRcState(
                        RCState::failed("Vantiro could not find this app's bundle id in the App Store, so it "
                                        "cannot be matched to a RevenueCat app. Pick it in Settings > "
                                        "RevenueCat.",
                                        std::nullopt));
                break;
            }
        }
        endRevenueLoad();
    };

    // The directory and the choice are the connection's state, read here on the main thread;
    // only the numbers of a matched app are fetched on a worker.
    QPointer<CampaignsRevenue> guard(this);
    deps_.revenueCat->directory([guard, generation, range, bundleId, appName, stop, apply](
                                    std::optional<RevenueCatDirectory> directory, std::exception_ptr error) {
        if (!guard || generation != guard->rcGeneration_) return;
        AttributionAnswer answer;
        answer.error = error;
        // Neither a directory nor an error is treated as a cancellation, which gives the code
        // below a single error path.
        if (!error && !directory) answer.error = std::make_exception_ptr(CancelledError());
        if (answer.error) return apply(std::move(answer));
        answer.match = directory->match(bundleId, appName, guard->deps_.revenueCat->choice(guard->deps_.adamId));
        if (answer.match.kind != RevenueCatMatch::Kind::target) return apply(std::move(answer));
        runThenApplyOnMainThread(
            guard->deps_.pool, guard.data(),
            [connection = guard->deps_.revenueCat, answer, range, stop]() mutable {
                // An exception is carried back in the answer, so that apply can turn it into a
                // state on the main thread.
                try {
                    answer.attribution =
                        connection->attribution(*answer.match.target, range.startString(), range.endString(), stop);
                } catch (...) {
                    answer.error = std::current_exception();
                }
                return answer;
            },
            apply, stop);
    });
}

void CampaignsRevenue::whenLoaded(Done done) {
    if (rcRunning_) {
        rcWaiters_.push_back(std::move(done));
        return;
    }
    if (done) done();
}

void CampaignsRevenue::endRevenueLoad() {
    // The flag falls and the list is emptied before the first waiter runs, so a waiter may start
    // another load or call whenLoaded again without disturbing this loop.
    rcRunning_ = false;
    for (Done& waiter : std::exchange(rcWaiters_, {})) waiter();
}

void CampaignsRevenue::reloadRevenue() {
    const std::optional<DrillDownResult>& result = owner_.tree()->result();
    if (!result) return;
    rcCache_.clear();
    // The match may differ under the changed connection. Until a new one is found, keyword loads
    // have no target and do not ask RevenueCat.
    rcTarget_.reset();
    loadRevenue(result->range, true);
}

void CampaignsRevenue::mergeScoped(const std::map<RevenueCatKeywordKey, AttributedMetrics>& rows) {
    if (rows.empty()) return;
    for (const auto& [key, metrics] : rows) scopedKeywords_.insert_or_assign(key, metrics);
    ++joinGeneration_;
    emit scopedKeywordsChanged();
}

void CampaignsRevenue::loadKeywordRevenue(std::int64_t campaignId, Done done) {
    // Holds `done` by reference, so it is usable only until `done` is moved into the worker's
    // apply step below.
    const auto finishNow = [&done] {
        if (done) done();
    };
    const std::optional<DrillDownResult>& result = owner_.tree()->result();
    // Loading is accepted as well as ready: the disk cache may answer before the app is matched.
    if ((rcState_.kind != RCState::Kind::loading && rcState_.kind != RCState::Kind::ready) || !rcConfigured_ ||
        !result || !rcRange_)
        return finishNow();
    const CampaignNode* campaign = nullptr;
    for (const CampaignNode& candidate : result->campaigns) {
        if (candidate.id == campaignId) campaign = &candidate;
    }
    // The ad groups that need a split are worked out from the campaign's children, so these must
    // have been loaded.
    if (!campaign || !campaign->childrenLoaded) return finishNow();

    const DayRange range = *rcRange_;
    const KWKey key{deps_.adamId, campaign->name, range.startString(), range.endString()};
    const std::vector<std::string> split = RevenueCatClient::adGroupsNeedingSplit(*campaign);
    // Older rows serve if they were split for at least the ad groups needed now. With A and B
    // needed, rows split for A, B and C will do, rows split for A alone will not; with none
    // needed, any rows do.
    const auto covers = [split](const std::vector<std::string>& had) {
        for (const std::string& adGroup : split) {
            if (std::find(had.begin(), had.end(), adGroup) == had.end()) return false;
        }
        return true;
    };
    auto remembered = kwMemory_.find(key);
    if (remembered != kwMemory_.end() && covers(remembered->second.second)) {
        mergeScoped(remembered->second.first);
        return finishNow();
    }
    const bool matched = rcTarget_.has_value();
    const auto running = kwInflight_.find(key);
    // A running load stands for this request unless it started unmatched and there is a match now.
    // In the other three combinations nothing starts and `done` runs at once, ahead of the running
    // load's end.
    if (running != kwInflight_.end() && (running->second.matched || !matched)) return finishNow();
    const std::uint64_t attempt = ++kwAttempts_;
    kwInflight_[key] = KWAttempt{attempt, matched};
    emit kwLoadingChanged();
    // Taken now and compared when the answer arrives, to tell whether the join has moved to
    // another range meanwhile.
    const std::string stamp = rangeStamp(range);
    struct KeywordAnswer {
        std::map<RevenueCatKeywordKey, AttributedMetrics> rows;
        bool answered = false;
        std::exception_ptr error;
    };
    // The keyword cache file is read, and the answer written to it, on the worker pool: the
    // window never waits for the disk.
    runThenApplyOnMainThread(
        deps_.pool, this,
        [connection = deps_.revenueCat, target = rcTarget_, key, split, covers,
         disk = RevenueCatKeywordCache{deps_.cacheDirectory}, bypassDisk = kwBypassDisk_, clock = deps_.clock,
         stop = lifetime_.get_token()] {
            KeywordAnswer answer;
            try {
                if (!bypassDisk) {
                    auto stored = disk.load(key.adamId, key.start, key.end, key.campaign, clock());
                    if (stored && covers(stored->split)) {
                        answer.rows = std::move(stored->rows);
                        answer.answered = true;
                        return answer;
                    }
                }
                // Without a matched app there is nothing to ask RevenueCat for.
                if (!target || !connection) return answer;
                answer.rows = connection->campaignKeywords(*target, key.campaign, key.start, key.end, split, stop);
                answer.answered = true;
                try {
                    disk.save(answer.rows, split, key.adamId, key.start, key.end, key.campaign, clock());
                } catch (const std::exception&) {
                    // The rows reach memory all the same; the next run asks RevenueCat again.
                }
            } catch (...) {
                answer.error = std::current_exception();
            }
            return answer;
        },
        [this, key, split, stamp, attempt, done = std::move(done),
         connection = deps_.revenueCat](KeywordAnswer answer) {
            const auto running = kwInflight_.find(key);
            // Say attempt 1 started unmatched and attempt 2 replaced it: the entry holds 2, so
            // answer 1 is dropped and the entry is left for attempt 2 to remove.
            if (running == kwInflight_.end() || running->second.id != attempt) {
                // A later load took this one's place: what this one brought is older.
                if (done) done();
                return;
            }
            if (answer.error) {
                if (!isCancellation(answer.error)) {
                    std::string message;
                    try {
                        std::rethrow_exception(answer.error);
                    } catch (const RevenueCatError& error) {
                        message = error.description();
                    } catch (...) {
                        message = connection ? connection->message(answer.error) : std::string();
                    }
                    // A failed keyword load only sets the note; the state of the attribution join
                    // stays as it is.
                    setRcNote("Keyword revenue for " + key.campaign + " could not be loaded. " + message);
                }
            } else if (answer.answered) {
                // Kept under its own range even when that is no longer the shown one, so coming
                // back to it needs no new request; only rows of the current range are merged into
                // the join.
                kwMemory_[key] = {answer.rows, split};
                if (rcRangeStamp_ == stamp) mergeScoped(answer.rows);
            }
            // Removed before `done` runs, so the callback sees the lowered kwLoading count and can
            // ask for the same campaign again.
            finishKeywordLoad(key);
            if (done) done();
        },
        lifetime_.get_token());
}

void CampaignsRevenue::finishKeywordLoad(const KWKey& key) {
    kwInflight_.erase(key);
    emit kwLoadingChanged();
}

void CampaignsRevenue::setRcConfigured(bool on) {
    if (assignIfChanged(rcConfigured_, on)) emit rcConfiguredChanged();
}

void CampaignsRevenue::setRcState(RCState state) {
    // The comparison covers message and details too, so a second failure with another text is
    // announced although the kind is the same.
    if (assignIfChanged(rcState_, std::move(state))) emit rcStateChanged();
}

void CampaignsRevenue::setRcNote(std::optional<std::string> note) {
    if (assignIfChanged(rcNote_, std::move(note))) emit rcNoteChanged();
}

void CampaignsRevenue::setAttribution(std::optional<RevenueCatAttribution> attribution) {
    if (!assignIfChanged(attribution_, std::move(attribution))) return;
    // Raised only for a real change and ahead of the signal, so observers that cache the joined
    // campaigns by this count rebuild them when told.
    ++joinGeneration_;
    emit attributionChanged();
}

}  // namespace zentor
