#pragma once

#include <QObject>

#include "Zentor/revenuecat/model/RevenueCatModelDependencies.h"
#include "Zentor/revenuecat/model/RevenueCatSignInRunner.h"
#include "ZentorCore/revenuecat/RevenueCatDirectory.h"
#include "ZentorCore/revenuecat/RevenueCatTokenSource.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

class RevenueCatCatalog;
class RevenueCatProviderGate;
class RevenueCatTokenProvider;

// The RevenueCat connection and its sign-in: the saved API keys and the sign-in's tokens in the
// keyring, the token provider, checking a pasted key, signing in and out, and the status and
// last problem to show. Every change of the connection rebuilds or drops the catalog's
// directory (and a disconnect its mapping), since what the connection reaches is built here.
//
// It lives on the main thread. Keychain and network work runs on the worker pool and every
// operation that waits for it ends with its completion on the main thread. A directory build
// started before a connection change (a sign-in, a key saved or removed, a disconnect) stores
// nothing, and a token provider dropped or replaced can no longer save tokens. Setters tell
// observers only about a change; each field has its own signal.
class RevenueCatAccess : public QObject {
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

    // Starts nothing. Made by RevenueCatModel, which fills in RevenueCat's address; `catalog`
    // outlives this part.
    RevenueCatAccess(RevenueCatModelDependencies dependencies, RevenueCatCatalog& catalog, QObject* parent = nullptr);
    ~RevenueCatAccess() override;

    // ----- State (main thread) -----

    const std::vector<std::string>& keys() const { return keys_; }
    const Status& status() const { return status_; }
    const std::optional<ErrorNote>& connectError() const { return connectError_; }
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

    // ----- Operations (main thread) -----

    // Reads the saved keys and sign-in once per run (again after a locked keyring).
    void loadSaved(Done done = {});
    // The catalog's directory, built on first use; its failure goes to the caller and changes
    // nothing.
    void loadDirectory(DirectoryDone done);
    // Rebuilds the directory and reports the outcome through status, connectError and the
    // catalog's revision. Does nothing without keys and sign-in.
    void reload(Done done = {});
    // Notices a sign-in whose provider gave up.
    void recheckSignIn();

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

    // Cancels the work in flight and lets go of every worker waiting on this part; on quit.
    void stop();

signals:
    void keysChanged();
    void statusChanged();
    void connectErrorChanged();
    void loadedChanged(bool loaded);
    void keysLoadedChanged(bool loaded);
    void keychainLockedChanged(bool locked);
    void signedInChanged(bool signedIn);
    void signInExpiredChanged(bool expired);
    void signingInChanged(bool signingIn);

private:
    // Runs `work` on the pool and `apply` with its result on the main thread, unless this part
    // is gone or stopped by then (RevenueCatAccessWork.h).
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
    void afterSignIn(RevenueCatSignInOutcome outcome, ProblemDone done);
    void finishSignIn(const std::optional<std::string>& problem, const ProblemDone& done);
    // The error's sentence and details as connectError; gives the sentence.
    std::optional<std::string> noteProblem(const std::exception_ptr& error);
    // A sentence without details as connectError; gives the sentence.
    std::optional<std::string> noteText(std::string sentence);

    void setKeys(std::vector<std::string> keys);
    void setStatus(Status status);
    void setConnectError(std::optional<ErrorNote> note);
    void setLoaded(bool loaded);
    void setKeysLoaded(bool loaded);
    void setKeychainLocked(bool locked);
    void setSignedIn(bool signedIn);
    void setSignInExpired(bool expired);
    void setSigningIn(bool signingIn);

    RevenueCatModelDependencies deps_;
    RevenueCatCatalog& catalog_;
    QThreadPool* pool_ = nullptr;
    std::unique_ptr<QThreadPool> ownPool_;
    std::shared_ptr<RevenueCatSignInRunner> signInRunner_;

    std::shared_ptr<RevenueCatTokenProvider> provider_;
    std::shared_ptr<RevenueCatProviderGate> providerGate_;
    std::vector<std::string> keys_;
    Status status_;
    std::optional<ErrorNote> connectError_;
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
    // Cancels transfers in flight when this part stops or goes away.
    std::stop_source lifetime_;
};

}  // namespace zentor
