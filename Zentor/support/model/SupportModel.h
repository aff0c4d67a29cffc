#pragma once

#include <QObject>

#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/support/SupportPayloads.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QThreadPool;
class QUrl;

namespace zentor {

class MachineNames;
class SupportSending;
class UserDefaults;

// Everything the support model reaches outside itself. The application passes live(); tests
// pass fakes.
struct SupportModelDependencies {
    // Sends feedback and crash reports. Null: a SupportClient over the live transport.
    std::shared_ptr<const SupportSending> client;
    // Where the support state lives (written through the store's own ordered writer). Null: in
    // memory.
    std::shared_ptr<UserDefaults> defaults;
    Clock clock = systemClock();
    // The pause before the crash scan.
    Sleeper sleeper = liveSleeper();
    BundleInfo bundle;
    // Where the crash handler writes and the scan looks.
    std::filesystem::path reportsFolder;
    // What the scrubber takes out of a report.
    std::string homePath;
    // The user name the scrubber takes out too, and the envelope's `os`. Null: this user and
    // this system, looked up on the worker pool on first use.
    std::shared_ptr<MachineNames> names;
    // Opens a mailto: link in the user's mail client; false when none took it. Empty:
    // QDesktopServices.
    std::function<bool(const QUrl& url)> openURL;
    // Where sends, scans and file reads run; the caller keeps it alive longer than the model.
    // Null: a pool of the model's own. Never the global pool.
    QThreadPool* pool = nullptr;

    // The application's wiring: the standard user defaults, this bundle, the diagnostic-reports
    // folder; the client is the model's own (the support service of this build, or
    // ZENTOR_SUPPORT_URL, over libcurl with a 10-second time-out); this user and system are
    // looked up later, off the main thread.
    static SupportModelDependencies live();
};

// The application's side of support: the flag that shows the feedback sheet, feedback sent
// through the support client, the application's own crash reports sent once per run shortly
// after launch (with their bookkeeping in the user defaults), the anonymous installation id
// and the mail fallback.
//
// It lives on the main thread. Sends, the scan and file reads run on the worker pool; results
// come back to the main thread and are dropped when the model is gone. At quit the scan's wait
// and any transfer end at once, and nothing is recorded.
class SupportModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showFeedback READ showFeedback WRITE setShowFeedback NOTIFY showFeedbackChanged)

public:
    // Called on the main thread with nothing when the service took the message, else the
    // sentence for the user.
    using FeedbackCompletion = std::function<void(const std::optional<std::string>& error)>;

    static constexpr const char* scanSinceKey = "zentorCrashScanSince";
    static constexpr const char* sendCrashReportsKey = "zentorSendCrashReports";
    static constexpr const char* handledKey = "zentorCrashHandled";
    static constexpr const char* attemptsKey = "zentorCrashAttempts";
    static constexpr const char* lastSentKey = "zentorCrashLastSent";
    static constexpr const char* installIdKey = "zentorInstallId";
    static constexpr std::size_t maxHandledNames = 50;
    static constexpr double scanDelaySeconds = 5.0;
    static constexpr int windowDays = 14;

    // With the live dependencies.
    explicit SupportModel(QObject* parent = nullptr);
    explicit SupportModel(SupportModelDependencies dependencies, QObject* parent = nullptr);
    ~SupportModel() override;

    // True while the feedback sheet is to be shown; the sheet clears it when it closes.
    bool showFeedback() const { return showFeedback_; }
    void setShowFeedback(bool show);

    // Set when this run's crash scan has begun; never cleared.
    bool crashScanStarted() const { return crashScanStarted_; }

    // Starts this run's crash scan and returns at once; later calls do nothing. The first run
    // only notes when reports start to count; with crash reports turned off nothing is read.
    // Otherwise, after a pause, up to three new reports are scrubbed and sent one at a time.
    void scanCrashReports();

    // Sends feedback off the main thread; `done` follows on the main thread unless the model
    // is gone by then. A duplicate counts as taken; a rate limit has its own sentence.
    void sendFeedback(const std::string& message, const std::string& email, FeedbackCompletion done);

    // Opens a new mail to the support address with this body (cut to fit a link). False when
    // no mail application took it (none is set up), so the caller keeps what the user wrote.
    bool emailSupport(const std::string& body);

    // The anonymous id of this installation, made and stored on first use.
    std::string installId();

    // Notes what a scan dealt with: names appended (oldest dropped past 50), the attempts of
    // names not dealt with, and the time of the last accepted report.
    void recordCrashOutcome(const std::vector<std::string>& handled,
                            const std::map<std::string, std::int64_t>& attempts, std::optional<TimePoint> lastSent);

signals:
    void showFeedbackChanged(bool show);
    // The crash scan of this run has ended (bookkeeping done, or nothing to do).
    void crashScanFinished();

private:
    template <typename Work, typename Apply>
    void runInBackground(Work work, Apply apply);
    void stopWork();
    // This build and installation; the worker fills in `os`.
    SupportEnvelope envelopeWithoutSystem();

    SupportModelDependencies deps_;
    std::unique_ptr<QThreadPool> ownPool_;
    QThreadPool* pool_ = nullptr;
    // Requested at quit or destruction: waits and transfers end, results are dropped.
    std::stop_source lifetimeStop_;
    bool showFeedback_ = false;
    bool crashScanStarted_ = false;
};

}  // namespace zentor
