/*
 * Takes what support work needs from the user defaults on the main thread, hands the slow part to
 * a worker pool and applies the result back on the main thread. The crash scan starts from the
 * stored bookkeeping, and recordCrashOutcome() merges its outcome into the same keys for the next
 * run. Feedback and the scan share one client, one source of machine names and one stop source. A
 * requested stop cannot be taken back, so it is requested only at quit and in the destructor.
 */
#include "Zentor/support/model/SupportModel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>

#include "Zentor/foundation/GivenOrOwnPool.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/support/model/SupportMailLink.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/Folders.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/support/CrashReportRun.h"
#include "ZentorCore/support/CrashReportScanner.h"
#include "ZentorCore/support/MachineNames.h"
#include "ZentorCore/support/SupportClient.h"
#include "ZentorCore/support/SupportConfig.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

namespace zentor {

namespace {

// The crash scan blocks one thread through its pause and its sends; the second leaves room for
// feedback meanwhile.
constexpr int supportPoolThreads = 2;
constexpr double supportSendTimeoutSeconds = 10.0;
constexpr const char* supportRateLimitedSentence = "Too many messages just now. Please try again later.";

double supportSecondsSince1970(TimePoint time) {
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

TimePoint supportTimeFromSeconds(double seconds) {
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds)));
}

// The texts of a stored list; anything else in it is skipped.
std::vector<std::string> storedSupportNames(const UserDefaults& defaults, const std::string& key) {
    std::vector<std::string> names;
    const auto stored = defaults.value(key);
    if (!stored || !stored->is_array()) return names;
    for (const auto& item : *stored)
        if (item.is_string()) names.push_back(item.get<std::string>());
    return names;
}

// The stored attempts; empty when missing or when any value is not an integer.
std::map<std::string, std::int64_t> storedCrashAttempts(const UserDefaults& defaults) {
    std::map<std::string, std::int64_t> attempts;
    const auto stored = defaults.value(SupportModel::attemptsKey);
    if (!stored || !stored->is_object()) return attempts;
    for (const auto& [name, count] : stored->items()) {
        // This drops the counts already read as well: {"a": 2, "b": "x"} gives an empty map, not
        // one with "a" alone.
        if (!count.is_number_integer()) return {};
        attempts[name] = count.get<std::int64_t>();
    }
    return attempts;
}

}  // namespace

// Leaves client, names, openURL and pool unset; the constructor fills those gaps, for these
// dependencies as for ones passed in by a test.
SupportModelDependencies SupportModelDependencies::live() {
    SupportModelDependencies deps;
    deps.defaults = ObservableDefaults::standard();
    deps.bundle = BundleInfo::current();
    deps.reportsFolder = CrashReportScanner::defaultDirectory();
    deps.homePath = homeDirectory().string();
    return deps;
}

SupportModel::SupportModel(QObject* parent) : SupportModel(SupportModelDependencies::live(), parent) {}

SupportModel::SupportModel(SupportModelDependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    // The other methods use these members without a null check, so every gap has to be filled
    // here.
    if (!deps_.defaults) deps_.defaults = std::make_shared<InMemoryDefaults>();
    if (!deps_.names) deps_.names = std::make_shared<MachineNames>();
    if (!deps_.client) {
        deps_.client = std::make_shared<SupportClient>(SupportConfig::baseURL(), std::make_shared<CurlTransport>(),
                                                       supportSendTimeoutSeconds);
    }
    if (!deps_.openURL) {
        deps_.openURL = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    pool_ = givenOrOwnPool(deps_.pool, ownPool_, supportPoolThreads);
    // Nothing is left waiting or talking to the network once the application quits.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        stopWork();
        // A pool that was passed in belongs to the caller and may hold other work, so only the
        // model's own is waited for.
        if (ownPool_) ownPool_->waitForDone();
    });
}

SupportModel::~SupportModel() {
    // Stop first, then wait: the pool's tasks end as soon as their waits and transfers are cut.
    stopWork();
    if (ownPool_) ownPool_->waitForDone();
}

void SupportModel::stopWork() { lifetimeStop_.request_stop(); }

// `work` runs on a pool thread, so it must capture copies and never the model; `apply` runs on the
// main thread and may use the model.
template <typename Work, typename Apply>
void SupportModel::runInBackground(Work work, Apply apply) {
    runThenApplyOnMainThread(pool_, this, std::move(work), std::move(apply), lifetimeStop_.get_token());
}

void SupportModel::setShowFeedback(bool show) {
    // An unchanged value emits nothing, which also ends the round trip when a listener writes back
    // the value it was just told.
    if (show == showFeedback_) return;
    showFeedback_ = show;
    emit showFeedbackChanged(show);
}

// A missing, empty or non-string value is replaced by a new upper-case UUID, stored before it is
// returned so that the next call finds the same one.
std::string SupportModel::installId() {
    if (const auto stored = deps_.defaults->value(installIdKey);
        stored && stored->is_string() && !stored->get<std::string>().empty())
        return stored->get<std::string>();
    const std::string made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    deps_.defaults->set(installIdKey, made);
    return made;
}

// Built on the main thread before work is handed over, because installId() may have to write to
// the defaults.
SupportEnvelope SupportModel::envelopeWithoutSystem() {
    return SupportEnvelope{supportVersionText(deps_.bundle.version), supportVersionText(deps_.bundle.build),
                           std::string(), installId()};
}

void SupportModel::sendFeedback(const std::string& message, const std::string& email, FeedbackCompletion done) {
    // The texts and the envelope are captured by value, since this call returns without waiting
    // for the worker; `mutable` lets the worker fill in its own copy of the envelope.
    runInBackground(
        [client = deps_.client, names = deps_.names, message, email, envelope = envelopeWithoutSystem(),
         stop = lifetimeStop_.get_token()]() mutable {
            // Whatever goes wrong on the way is the user's to read, never the end of the program.
            try {
                envelope.os = names->systemName();
                return client->sendFeedback(message, email, envelope, stop);
            } catch (const std::exception& error) {
                return SupportSendResult::failed(error.what());
            }
        },
        [done = std::move(done)](const SupportSendResult& result) {
            // A caller may pass an empty completion; the result is then dropped.
            if (!done) return;
            switch (result.kind) {
                case SupportSendResult::Kind::sent:
                case SupportSendResult::Kind::duplicate: done(std::nullopt); break;
                case SupportSendResult::Kind::failed: done(result.text); break;
                case SupportSendResult::Kind::rateLimited: done(std::string(supportRateLimitedSentence)); break;
            }
        });
}

bool SupportModel::emailSupport(const std::string& body) {
    const auto link = SupportMailLink::url(body, deps_.bundle);
    // Without a link openURL is not called, and the caller gets the same false as when no mail
    // application took it.
    return link && deps_.openURL(*link);
}

void SupportModel::scanCrashReports() {
    if (crashScanStarted_) return;
    // Set before the early exits below, so a first run or a run with reports turned off counts as
    // started too, and a later call emits no second crashScanFinished().
    crashScanStarted_ = true;

    UserDefaults& defaults = *deps_.defaults;
    const TimePoint now = deps_.clock();
    // The first run only notes from when reports count; earlier ones are never sent.
    const auto since = defaults.value(scanSinceKey);
    // A stored value that is not a number is treated like a first run: the present time replaces
    // it and this run sends nothing.
    if (!since || !since->is_number()) {
        defaults.set(scanSinceKey, supportSecondsSince1970(now));
        // Emitted before scanCrashReports() returns, as in the next early exit, so a listener has
        // to be connected before the scan is started.
        emit crashScanFinished();
        return;
    }
    // Only a stored false turns the reports off; a missing value or one of another type leaves
    // them on.
    if (const auto enabled = defaults.value(sendCrashReportsKey);
        enabled && enabled->is_boolean() && !enabled->get<bool>()) {
        emit crashScanFinished();
        return;
    }

    CrashReportRunInput input;
    input.folder = deps_.reportsFolder;
    input.bundleId = deps_.bundle.identifier;
    input.processName = deps_.bundle.displayName.empty() ? "App" : deps_.bundle.displayName;
    // The later limit wins: with a start noted 30 days ago the window opens 14 days ago, with one
    // noted 3 days ago it opens 3 days ago.
    input.since = std::max(supportTimeFromSeconds(since->get<double>()), now - std::chrono::hours(24 * windowDays));
    const std::vector<std::string> handled = storedSupportNames(defaults, handledKey);
    input.handled = std::set<std::string>(handled.begin(), handled.end());
    input.attempts = storedCrashAttempts(defaults);
    input.envelope = envelopeWithoutSystem();
    input.homePath = deps_.homePath;

    runInBackground(
        [input = std::move(input), client = deps_.client, names = deps_.names, sleeper = deps_.sleeper,
         clock = deps_.clock, stop = lifetimeStop_.get_token()]() mutable -> std::optional<CrashReportRunOutcome> {
            try {
                // A wait cut short by the stop throws CancelledError. It is swallowed because the
                // check below handles that case together with a stop that arrives just as the wait
                // ends.
                sleeper(scanDelaySeconds, stop);
            } catch (const CancelledError&) {}
            // Stopped at quit: nothing more is read or sent, and nothing is recorded.
            if (stop.stop_requested()) return std::nullopt;
            input.userName = names->userName();
            input.envelope.os = names->systemName();
            return CrashReportRun::run(input, *client, clock, stop);
        },
        [this](const std::optional<CrashReportRunOutcome>& outcome) {
            // An empty outcome leaves the stored bookkeeping as it was, so the next run starts
            // from the same state.
            if (outcome) recordCrashOutcome(outcome->handled, outcome->attempts, outcome->lastSent);
            emit crashScanFinished();
        });
}

void SupportModel::recordCrashOutcome(const std::vector<std::string>& handled,
                                      const std::map<std::string, std::int64_t>& attempts,
                                      std::optional<TimePoint> lastSent) {
    UserDefaults& defaults = *deps_.defaults;
    // Read again instead of taken from the scan's input, so that names stored while the scan was
    // running are kept.
    std::vector<std::string> names = storedSupportNames(defaults, handledKey);
    for (const auto& name : handled)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // New names go to the end, so cutting the front drops the oldest: 48 stored and 4 new names
    // make 52, and the first 2 go. A name that was already stored keeps its old place.
    if (names.size() > maxHandledNames)
        names.erase(names.begin(), names.end() - static_cast<std::ptrdiff_t>(maxHandledNames));
    defaults.set(handledKey, names);

    // The stored object is replaced as a whole: a name missing from `attempts` loses its count,
    // and a name in the handled list is left out because it needs no further try.
    nlohmann::json open = nlohmann::json::object();
    for (const auto& [name, count] : attempts)
        if (std::find(names.begin(), names.end(), name) == names.end()) open[name] = count;
    defaults.set(attemptsKey, open);

    // When no report was accepted, the time of the earlier one stays stored.
    if (lastSent) defaults.set(lastSentKey, supportSecondsSince1970(*lastSent));
}

}  // namespace zentor
