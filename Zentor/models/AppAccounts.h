#pragma once

#include <QObject>
#include <QString>

#include "Zentor/models/AccountItem.h"
#include "Zentor/models/AppModelDependencies.h"
#include "ZentorCore/api/Account.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QThreadPool;

namespace zentor {

// The outcome of a connection test: the text that names the accounts reached, or the
// error's sentence.
struct ConnectionTestResult {
    bool ok = false;
    std::string text;
};

// The Apple Ads credentials, the access-token provider made from them and the ad accounts the
// API user may see with the apps each promotes; also whether the onboarding or the
// keychain-locked banner shows, as both follow from reading the credentials.
//
// It lives on the main thread. Keychain and network work runs on the worker pool; results
// come back to the main thread and are dropped when the credentials changed in between (a
// newer start, a connect or a reset) or the accounts are stopped; on stop, transfers in flight
// are cancelled. Setters tell observers only about a change. Operations that the views await
// take a completion, called on the main thread.
class AppAccounts : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasCredentials READ hasCredentials NOTIFY credentialsChanged)
    Q_PROPERTY(bool showOnboarding READ showOnboarding WRITE setShowOnboarding NOTIFY showOnboardingChanged)
    Q_PROPERTY(bool keychainLocked READ keychainLocked NOTIFY keychainLockedChanged)
    Q_PROPERTY(bool accountsLoading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString accountsError READ errorText NOTIFY errorChanged)

public:
    // Called on the main thread with nothing on success, else the error's sentence.
    using Completion = std::function<void(const std::optional<std::string>& error)>;
    // What follows a load once every account's apps are known (the App Store lookups of new
    // apps); it calls `finished` when done.
    using AfterLoad = std::function<void(const std::vector<AccountItem>& accounts, std::function<void()> finished)>;

    // `mask` and `pool` are kept alive by the caller longer than these accounts.
    AppAccounts(const AppModelDependencies& dependencies, NameMask* mask, QThreadPool* pool, AfterLoad afterLoad,
                QObject* parent = nullptr);
    ~AppAccounts() override;

    // ----- State (main thread) -----

    const std::optional<Credentials>& credentials() const { return credentials_; }
    bool hasCredentials() const { return credentials_.has_value(); }
    std::shared_ptr<AccessTokenProviding> tokenProvider() const { return tokenProvider_; }

    // The onboarding sheet is open while true; the sheet clears it when it closes.
    bool showOnboarding() const { return showOnboarding_; }
    void setShowOnboarding(bool show);
    // The keychain-locked banner is shown while true; its "Try again" calls start().
    bool keychainLocked() const { return keychainLocked_; }
    // Why the keyring could not be read while keychainLocked: locked, or no password manager.
    const std::string& keychainLockedMessage() const { return keychainLockedMessage_; }

    // The ad accounts in the API's order.
    const std::vector<AccountItem>& list() const { return accounts_; }
    bool loading() const { return loading_; }
    // The last failure of loading the credentials or the account list.
    const std::optional<std::string>& error() const { return error_; }
    QString errorText() const;

    // ----- Operations (main thread) -----

    // Loads the credentials (unless some are loaded already, when it does nothing) and then
    // the accounts. Nothing stored opens the onboarding; a locked keychain sets
    // keychainLocked; any other failure sets error and opens the onboarding.
    // startFinished() follows when this start has ended.
    void start();
    // Lists the ad accounts and, all at once, the promoted apps of each, then registers their
    // names with the name mask and runs what follows a load. loadFinished() follows. Does
    // nothing without credentials.
    void load();
    // Reads the campaigns of one listed account again and shows its apps with their new
    // counts, quietly: no loading state, and a failure keeps what was shown.
    void reloadApps(std::int64_t accountId);
    // Saves new credentials (a failure is reported and changes nothing), then uses them:
    // closes the onboarding, tells credentialsReplaced() and loads the accounts. `done` is
    // called once the save is known, before the accounts arrive.
    void connect(const Credentials& credentials, Completion done = {});
    // Removes the stored credentials (a failure is reported and changes nothing), then forgets
    // them with the accounts, tells credentialsReplaced() and opens the onboarding.
    void resetCredentials(Completion done = {});
    // Checks credentials that are not saved yet: "/me", then "/acls". Touches no state.
    void testConnection(const Credentials& credentials, std::function<void(const ConnectionTestResult&)> done);
    // "Connected. 3 ad accounts: A, B, C": all entries counted, the first three named (by
    // their id when they have no name, by their label while names are hidden).
    static std::string connectionTestText(const std::vector<ACLEntry>& entries, NameMask& mask);

    // A client over the current token provider for an ad account (or none); nothing without
    // credentials.
    std::optional<AdsAPIClient> makeClient(std::optional<std::int64_t> accountId) const;

    // Cancels every transfer in flight and drops every result still to come; on quit and when
    // the root model goes away.
    void stop();

signals:
    void credentialsChanged();
    void tokenProviderChanged();
    // New credentials were saved or the stored ones removed: what was made with the old ones
    // (sessions, the selection) is of no use any more.
    void credentialsReplaced();
    void showOnboardingChanged(bool show);
    void keychainLockedChanged(bool locked);
    void accountsChanged();
    void loadingChanged(bool loading);
    void errorChanged();
    // A start() that ran has ended (accounts loaded, or the credentials could not be had).
    void startFinished();
    // A load() has ended, what follows it included.
    void loadFinished();

private:
    struct Load;

    // Runs `work` on the worker pool and `apply` with its result on the main thread, unless
    // the accounts are gone or stopped by then.
    template <typename Work, typename Apply>
    void runInBackground(Work work, Apply apply);

    void applyCredentials(const Credentials& credentials);
    void changeCredentials();  // starts a new generation: results of the old one are dropped
    void load(std::function<void()> finished);
    void applyAccountState(const std::shared_ptr<Load>& load, std::int64_t accountId, AccountItem::State state);
    void finishLoad(const std::shared_ptr<Load>& load);
    void registerMaskNames();
    void setError(std::optional<std::string> error);
    void setKeychainLocked(bool locked);
    void setAccounts(std::vector<AccountItem> accounts);
    void beginLoad();
    void endLoad();

    std::shared_ptr<WritableCredentialStore> store_;
    std::shared_ptr<HTTPTransport> transport_;
    std::function<std::shared_ptr<AccessTokenProviding>(const Credentials&)> makeTokenProvider_;
    std::string apiBaseURL_;
    Sleeper sleeper_;
    NameMask* mask_ = nullptr;
    QThreadPool* pool_ = nullptr;
    AfterLoad afterLoad_;

    std::optional<Credentials> credentials_;
    std::shared_ptr<AccessTokenProviding> tokenProvider_;
    bool showOnboarding_ = false;
    bool keychainLocked_ = false;
    std::string keychainLockedMessage_;
    std::vector<AccountItem> accounts_;
    bool loading_ = false;
    int loadsRunning_ = 0;
    std::optional<std::string> error_;

    // Bumped whenever the credentials in use may change; work started under an older value
    // is dropped when its result arrives, and its transfers are cancelled.
    std::uint64_t generation_ = 0;
    std::stop_source generationStop_;
    // Cancels what does not depend on the credentials (connection tests) on stop.
    std::stop_source lifetimeStop_;
};

}  // namespace zentor
