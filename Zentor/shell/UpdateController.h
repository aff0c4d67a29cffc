#pragma once

#include <QObject>

#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

class QThreadPool;
class QTimer;

namespace zentor {

// What the update feed says about the newest release: a JSON object with "version" and
// "build" texts and the "url" of its release page.
struct UpdateFeed {
    std::string version;
    std::string build;
    std::string releaseURL;

    static std::optional<UpdateFeed> parse(const Bytes& body);
    friend bool operator==(const UpdateFeed&, const UpdateFeed&) = default;
};

struct UpdateCheckResult {
    enum class Kind { upToDate, available, skipped, failed };
    Kind kind = Kind::failed;
    std::optional<UpdateFeed> feed;
    std::string message;  // failed only
    // False for the controller's own daily check, whose only news worth a window is an update.
    bool userInitiated = true;
};

namespace UpdateCheck {

inline constexpr const char* feedKey = "updateFeedURL";
inline constexpr const char* skippedKey = "updateSkippedVersion";
// Unix seconds of the last check the controller started on its own.
inline constexpr const char* lastAutomaticCheckKey = "updateLastAutomaticCheck";
inline constexpr double automaticInterval = 24 * 60 * 60;

// The controller checks on its own at most once a day: when it never did, when the last check
// is a day or more ago, or when the stored time lies in the future (a clock set back).
bool automaticCheckDue(std::optional<double> lastCheckSeconds, double nowSeconds);

// Dotted numeric versions compared part by part ("1.10" > "1.9"; missing parts are 0); a
// part that is not a number compares as text. Negative, zero or positive.
int compareVersions(const std::string& a, const std::string& b);
// Newer when the version is higher, or equal with a higher build; a newer release the user
// skipped is reported as skipped.
UpdateCheckResult::Kind judge(const UpdateFeed& feed, const BundleInfo& bundle,
                              const std::optional<std::string>& skipped);

}  // namespace UpdateCheck

// Checks the maker's update feed when the user asks. The feed address is a setting; without an
// https address no check can start. It only tells: the window offers to open the release page,
// to skip that version or to wait; nothing is ever downloaded or installed by it.
class UpdateController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    UpdateController(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<HTTPTransport> transport,
                     BundleInfo bundle, QObject* parent = nullptr);
    ~UpdateController() override;

    std::optional<std::string> feedAddress() const;
    bool canCheckForUpdates() const;
    void checkForUpdates(bool userInitiated = true);
    // Starts the daily check: now when one is due, then re-evaluated every hour while running.
    void startAutomaticChecks(Clock clock = systemClock());
    // Starts the automatic check when one is due; true when it did.
    bool checkIfDue();
    // Remembers the version so that later checks do not offer it again.
    void skipVersion(const std::string& version);

signals:
    void canCheckForUpdatesChanged(bool can);
    void checkFinished(const zentor::UpdateCheckResult& result);

private:
    void setChecking(bool checking);

    std::shared_ptr<UserDefaults> defaults_;
    std::shared_ptr<HTTPTransport> transport_;
    BundleInfo bundle_;
    std::unique_ptr<QThreadPool> pool_;
    std::stop_source stop_;
    Clock clock_ = systemClock();
    QTimer* automaticTimer_ = nullptr;
    bool checking_ = false;
};

}  // namespace zentor
