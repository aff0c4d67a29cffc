#pragma once

#include <QObject>

#include "Zentor/revenuecat/model/RevenueCatConnection.h"
#include "Zentor/revenuecat/model/RevenueCatSignInRunner.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/revenuecat/RevenueCatChoice.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"
#include "ZentorCore/revenuecat/RevenueCatKeyStore.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthStore.h"
#include "ZentorCore/revenuecat/RevenueCatTokenSource.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

class RevenueCatProviderGate;
class RevenueCatTokenProvider;
class UserDefaults;

// Everything the RevenueCat model reaches outside itself. The application passes live()
// values; tests pass fakes.
struct RevenueCatModelDependencies {
    // The keyring items of the API keys and of the sign-in's tokens (and the sign-in's client
    // id). Called off the main thread only.
    RevenueCatKeyStore keyStore;
    RevenueCatOAuthStore oauthStore;
    // Every RevenueCat request: directory builds, key checks, token refreshes, the code
    // exchange and the campaigns' attribution reads.
    std::shared_ptr<HTTPTransport> transport;
    std::string baseURL;   // RevenueCat's REST API v2
    std::string tokenURL;  // RevenueCat's token endpoint
    Sleeper sleeper = liveSleeper();
    // The clock of the token providers.
    Clock clock = systemClock();
    // "revenueCatMapping" is kept here; "appNames" and "appBundleIds" are read from here.
    // Null: in memory.
    std::shared_ptr<UserDefaults> defaults;
    // Where keychain and network work runs; the caller keeps it alive longer than the model.
    // Null: a pool of the model's own. Never the global pool.
    QThreadPool* pool = nullptr;
    // The browser sign-in. Null: the loopback listener, opening the browser through the
    // desktop.
    std::shared_ptr<RevenueCatSignInRunner> signIn;

    // The application's wiring: the keyring stores, RevenueCat's addresses for this run and
    // the system clock, over the given transport, defaults and pool.
    static RevenueCatModelDependencies live(std::shared_ptr<HTTPTransport> transport,
                                            std::shared_ptr<UserDefaults> defaults, QThreadPool* pool);
};

// The application's one record of its RevenueCat connection: the saved API keys, the sign-in
// and its token provider, the directory of RevenueCat projects and apps they reach, the
// mapping of promoted apps to RevenueCat apps, and the status and last problem to show. The
// root model makes exactly one and keeps it for its whole life; the campaigns read it through
// connection(), the settings tab calls everything here.
//
// It lives on the main thread. Keychain and network work runs on the worker pool and every
// operation that waits for it ends with its completion on the main thread. A directory build
// started before a connection change (a sign-in, a key saved or removed, a disconnect) stores
// nothing, and a token provider the model dropped or replaced can no longer save tokens.
// Setters tell observers only about a change; each field has its own signal.
class RevenueCatModel : public QObject {
    Q_OBJECT

public:
    // Whether a check runs or the last directory build failed (`text`: its user sentence).
    struct Status {
        enum class Kind { idle, checking, failed };
        Kind kind = Kind::idle;
        std::string text;  // failed only

        static Status idle() { return {}; }
        static Status checking() { return {Kind::checking, {}}; }
        static Status failed(std::string text) { return {Kind::failed, std::move(text)}; }
        friend bool operator==(const Status&, const Status&) = default;
    };

    // A problem to show in the settings: the user sentence and the technical detail.
    struct ErrorNote {
        std::string message;
        std::optional<std::string> details;
        friend bool operator==(const ErrorNote&, const ErrorNote&) = default;
    };

    // The directory, or the error that kept it from being built.
    struct DirectoryResult {
        std::optional<RevenueCatDirectory> directory;
        std::exception_ptr error;
    };

    using Done = std::function<void()>;
    // Nothing when it worked (or a sign-in was cancelled), else the problem's sentence, also
    // kept in connectError().
    using ProblemDone = std::function<void(const std::optional<std::string>& problem)>;
    using DirectoryDone = std::function<void(const DirectoryResult& result)>;

    static constexpr const char* mappingKey = "revenueCatMapping";

    // Reads the mapping from the defaults; starts nothing.
    explicit RevenueCatModel(RevenueCatModelDependencies dependencies, QObject* parent = nullptr);
    ~RevenueCatModel() override;

    // ----- State (main thread) -----

    const std::vector<std::string>& keys() const { return keys_; }
    const std::optional<RevenueCatDirectory>& directory() const { return directory_; }
    const Status& status() const { return status_; }
    const std::optional<ErrorNote>& connectError() const { return connectError_; }
    // Goes up by one whenever the connection, the directory or the mapping changed in a way
    // other screens must follow.
    std::int64_t revision() const { return revision_; }
    // App Store app id -> stored form of its choice.
    const std::map<std::string, std::string>& choices() const { return choices_; }
    // The saved connection was read in this run (set back after a locked keyring).
    bool loaded() const { return loaded_; }
    // The saved keys were read at least once, whatever the outcome.
    bool keysLoaded() const { return keysLoaded_; }
    // The last reading met a locked keyring.
    bool keychainLocked() const { return keychainLocked_; }
    // ... because no keyring service answered at all, rather than a locked one.
    bool keychainMissing() const { return keychainMissing_; }
    // A sign-in's tokens are in use.
    bool signedIn() const { return signedIn_; }
    // The sign-in stopped working; the user must sign in again.
    bool signInExpired() const { return signInExpired_; }
    // A browser sign-in runs.
    bool signingIn() const { return signingIn_; }

    // The sign-in's token source while signed in.
    std::optional<RevenueCatTokenSource> tokenSource() const;
    // The client id this build signs in with; empty when it offers no sign-in.
    std::string clientID() const;
    RevenueCatSignInRunner& signInRunner() const { return *signInRunner_; }

    // What the campaigns of every app read of the connection, backed by this model; shared,
    // so that it may outlive the model (it then reports nothing connected).
    std::shared_ptr<RevenueCatConnection> connection() const { return connection_; }

    // ----- Operations (main thread) -----

    // Reads the saved keys and sign-in once per run (again after a locked keyring).
    void loadSaved(Done done = {});
    // The directory, built on first use; its failure goes to the caller and changes nothing.
    void loadDirectory(DirectoryDone done);
    // Rebuilds the directory and reports the outcome through status, connectError and
    // revision. Does nothing without keys and sign-in.
    void reload(Done done = {});
    // Notices a sign-in whose provider gave up.
    void recheckSignIn();

    // The saved choice of an app; automatic without one.
    RevenueCatChoice choice(const std::string& adamId) const;
    // Saves the mapping of one app (automatic removes it).
    void setChoice(const RevenueCatChoice& choice, const std::string& adamId);

    // Signs in through the browser. "Sign in with RevenueCat is coming soon." without a
    // client id; nothing when it worked or was cancelled.
    void signIn(ProblemDone done = {});
    // Checks a pasted key alone, then saves it (with the saved keys when `adding`).
    void connect(const std::string& key, bool adding, ProblemDone done = {});
    // Deletes the saved keys from the keyring; only a successful delete forgets them, a
    // failure keeps them and sets connectError.
    void removeKey(ProblemDone done = {});
    // Deletes the sign-in's tokens from the keyring first; only then ends the sign-in and
    // resets the mapping (the keys stay). A failure keeps the sign-in and sets connectError.
    void disconnect(ProblemDone done = {});

    // Cancels the work in flight and lets go of every worker waiting on this model; on quit.
    void stop();

    // ----- Texts -----

    // Lower-cased bundle identifier -> app name, from "appNames" and "appBundleIds".
    static std::map<std::string, std::string> nameHints(const UserDefaults& defaults);
    // The user sentence and the technical detail of an error met talking to RevenueCat.
    static std::string message(const std::exception_ptr& error);
    static std::string details(const std::exception_ptr& error);

signals:
    void keysChanged();
    void directoryChanged();
    void statusChanged();
    void connectErrorChanged();
    void revisionChanged(std::int64_t revision);
    void choicesChanged();
    void loadedChanged(bool loaded);
    void keysLoadedChanged(bool loaded);
    void keychainLockedChanged(bool locked);
    void signedInChanged(bool signedIn);
    void signInExpiredChanged(bool expired);
    void signingInChanged(bool signingIn);

private:
    // Runs `work` on the pool and `apply` with its result on the main thread, unless the
    // model is gone or stopped by then (RevenueCatModelWork.h).
    template <typename Work, typename Apply>
    void runInBackground(Work work, Apply apply);
    // Bumped by every connection change; a directory build of an older one stores nothing.
    void changeConnection();
    std::shared_ptr<RevenueCatTokenProvider> makeProvider(std::optional<OAuthTokens> tokens,
                                                          std::shared_ptr<RevenueCatProviderGate>& gate) const;
    void replaceProvider(std::shared_ptr<RevenueCatTokenProvider> provider,
                         std::shared_ptr<RevenueCatProviderGate> gate);
    void buildDirectory(std::vector<std::string> keys, std::optional<RevenueCatTokenSource> oauth,
                        std::function<void(DirectoryResult)> apply);
    RevenueCatDirectory withNameHints(RevenueCatDirectory directory) const;
    void afterSignIn(RevenueCatSignInOutcome outcome, ProblemDone done);
    void finishSignIn(const std::optional<std::string>& problem, const ProblemDone& done);
    // The error's sentence and details as connectError; gives the sentence.
    std::optional<std::string> noteProblem(const std::exception_ptr& error);
    // A sentence without details as connectError; gives the sentence.
    std::optional<std::string> noteText(std::string sentence);
    void writeChoices();
    void bumpRevision();

    void setKeys(std::vector<std::string> keys);
    void setDirectory(std::optional<RevenueCatDirectory> directory);
    void setStatus(Status status);
    void setConnectError(std::optional<ErrorNote> note);
    void setChoices(std::map<std::string, std::string> choices);
    void setLoaded(bool loaded);
    void setKeysLoaded(bool loaded);
    void setKeychainLocked(bool locked);
    void setSignedIn(bool signedIn);
    void setSignInExpired(bool expired);
    void setSigningIn(bool signingIn);

    RevenueCatModelDependencies deps_;
    QThreadPool* pool_ = nullptr;
    std::unique_ptr<QThreadPool> ownPool_;
    std::shared_ptr<RevenueCatSignInRunner> signInRunner_;
    std::shared_ptr<RevenueCatConnection> connection_;

    std::shared_ptr<RevenueCatTokenProvider> provider_;
    std::shared_ptr<RevenueCatProviderGate> providerGate_;
    std::vector<std::string> keys_;
    std::optional<RevenueCatDirectory> directory_;
    Status status_;
    std::optional<ErrorNote> connectError_;
    std::int64_t revision_ = 0;
    std::map<std::string, std::string> choices_;
    bool loaded_ = false;
    bool keysLoaded_ = false;
    bool keychainLocked_ = false;
    bool keychainMissing_ = false;
    bool signedIn_ = false;
    bool signInExpired_ = false;
    bool signingIn_ = false;

    std::uint64_t connectionGeneration_ = 0;
    // Callers of loadSaved() while a reading runs wait for that reading.
    std::vector<Done> loadWaiters_;
    bool loading_ = false;
    // Cancels transfers in flight when the model stops or goes away.
    std::stop_source lifetime_;
};

}  // namespace zentor
