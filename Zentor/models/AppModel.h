#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "Zentor/foundation/AppKey.h"
#include "Zentor/models/AccountItem.h"
#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/api/Account.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/AppStoreLookup.h"
#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/LaunchOptions.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/platform/UserDefaults.h"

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

namespace zentor {

class AppSession;
class BidHistoryRegistry;
class NameMask;
class NotesModel;
class AppIconSource;
class RankCheckService;
class RevenueCatModel;
struct RevenueCatModelDependencies;

// Everything the root model reaches outside itself. The application passes live() values;
// tests pass fakes.
struct AppModelDependencies {
    // Where the credentials are loaded from, saved to and removed from. Called off the main
    // thread only.
    std::shared_ptr<WritableCredentialStore> store;
    // Apple Ads, Apple's token endpoint and the App Store lookup.
    std::shared_ptr<HTTPTransport> transport;
    // The access-token provider of a set of credentials. Left empty: a TokenProvider over
    // `transport`, Apple's token endpoint and `clock`.
    std::function<std::shared_ptr<AccessTokenProviding>(const Credentials&)> makeTokenProvider;
    // "appNames", "appIcons" and "appBundleIds" live here.
    std::shared_ptr<UserDefaults> defaults;
    Clock clock = systemClock();
    // The pause between retries of API calls.
    Sleeper sleeper = liveSleeper();
    std::string apiBaseURL{AdsAPIClient::defaultBaseURL};
    // Where the default token provider asks for access tokens.
    std::string tokenURL{TokenProvider::defaultTokenURL};
    std::string appStoreBaseURL{AppStoreLookup::defaultBaseURL};
    LaunchOptions launch;
    // Account and app names are registered here; the caller keeps it alive longer than the
    // model. Null: a mask of the model's own over its defaults.
    NameMask* mask = nullptr;
    // The row notes the sessions' screens show and edit; kept alive by the caller. Null: the
    // screens show no notes.
    NotesModel* notes = nullptr;
    // Loads the apps' icons for every view that shows one; kept alive by the caller. Null: no
    // icons are loaded.
    AppIconSource* icons = nullptr;
    // The rank check and daily report of the sessions. Null: the live service.
    std::shared_ptr<RankCheckService> rankService;
    // Where the apps' bid histories are kept, one file per app. Empty: the standard folder.
    std::filesystem::path bidHistoryDirectory;
    // Where keychain and network work runs; the caller keeps it alive longer than the model.
    // Null: a pool of the model's own. Never the global pool.
    QThreadPool* pool = nullptr;
    // What the RevenueCat model reaches; a pool or defaults left empty are the root model's.
    // Null: the desktop's keyring, RevenueCat's addresses for this run and `transport`.
    std::shared_ptr<RevenueCatModelDependencies> revenueCat;

    // The application's wiring: the live HTTP transport, the standard user defaults, the
    // application's name mask and notes, this launch's options and the system clock.
    static AppModelDependencies live(std::shared_ptr<WritableCredentialStore> store, NameMask* mask, NotesModel* notes,
                                     AppIconSource* icons);
};

// The outcome of a connection test: the text that names the accounts reached, or the
// error's sentence.
struct ConnectionTestResult {
    bool ok = false;
    std::string text;
};

// The root model of the application: the Apple Ads credentials and the access-token provider
// made from them, the ad accounts the API user may see with the apps each promotes, one
// session per app, the App Store names, icons and bundle identifiers of the apps, the
// test-mode flag and the RevenueCat connection model.
//
// It lives on the main thread. Keychain and network work runs on the worker pool; results
// come back to the main thread and are dropped when the credentials changed in between (a
// newer start, a connect or a reset), the application quits or the model is gone; on quit,
// transfers in flight are cancelled. Setters tell observers only about a change. Operations
// that the views await take a completion, called on the main thread.
class AppModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasCredentials READ hasCredentials NOTIFY credentialsChanged)
    Q_PROPERTY(bool showOnboarding READ showOnboarding WRITE setShowOnboarding NOTIFY showOnboardingChanged)
    Q_PROPERTY(bool keychainLocked READ keychainLocked NOTIFY keychainLockedChanged)
    Q_PROPERTY(bool accountsLoading READ accountsLoading NOTIFY accountsLoadingChanged)
    Q_PROPERTY(QString accountsError READ accountsErrorText NOTIFY accountsErrorChanged)
    Q_PROPERTY(bool dryRun READ dryRun WRITE setDryRun NOTIFY dryRunChanged)

public:
    // Called on the main thread with nothing on success, else the error's sentence.
    using Completion = std::function<void(const std::optional<std::string>& error)>;

    // The storefronts asked about an app, in this order.
    static const std::vector<std::string>& storefronts();

    // Reads the stored app names, icons and bundle identifiers; starts nothing.
    explicit AppModel(AppModelDependencies dependencies, QObject* parent = nullptr);
    ~AppModel() override;

    // ----- State (main thread) -----

    const LaunchOptions& launch() const { return launch_; }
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
    const std::vector<AccountItem>& accounts() const { return accounts_; }
    bool accountsLoading() const { return accountsLoading_; }
    // The last failure of loading the credentials or the account list.
    const std::optional<std::string>& accountsError() const { return accountsError_; }
    QString accountsErrorText() const;

    // The app chosen in the sidebar.
    const std::optional<AppKey>& selection() const { return selection_; }
    void setSelection(const std::optional<AppKey>& key);

    // The sessions made so far, owned by the model.
    const std::map<AppKey, AppSession*>& sessions() const { return sessions_; }
    // App Store app id to name, icon and bundle identifier; kept in the user defaults.
    const std::map<std::string, std::string>& appNames() const { return appNames_; }
    const std::map<std::string, QUrl>& appIcons() const { return appIcons_; }
    const std::map<std::string, std::string>& appBundleIds() const { return appBundleIds_; }

    // Test mode: bid changes and creations are simulated. Starts from the launch option and
    // is never stored.
    bool dryRun() const { return dryRun_; }
    void setDryRun(bool on);

    RevenueCatModel* revenueCat() const { return revenueCat_; }
    const std::shared_ptr<UserDefaults>& defaults() const { return deps_.defaults; }
    NameMask& nameMask() const { return *mask_; }
    NotesModel* notes() const { return deps_.notes; }
    AppIconSource* iconLoader() const { return deps_.icons; }

    // ----- Operations (main thread) -----

    // Loads the credentials (unless some are loaded already, when it does nothing) and then
    // the accounts. Nothing stored opens the onboarding; a locked keychain sets
    // keychainLocked; any other failure sets accountsError and opens the onboarding.
    // startFinished() follows when this start has ended.
    void start();
    // Lists the ad accounts and, all at once, the promoted apps of each, then registers their
    // names with the name mask and fetches App Store names and icons of new apps.
    // accountsLoadFinished() follows. Does nothing without credentials.
    void loadAccounts();
    // Saves new credentials (a failure is reported and changes nothing), then uses them:
    // closes the onboarding, drops all sessions and the selection, and loads the accounts.
    // `done` is called once the save is known, before the accounts arrive.
    void connect(const Credentials& credentials, Completion done = {});
    // Removes the stored credentials (a failure is reported and changes nothing), then forgets
    // them with the accounts, sessions and selection and opens the onboarding.
    void resetCredentials(Completion done = {});
    // Checks credentials that are not saved yet: "/me", then "/acls". Touches no state.
    void testConnection(const Credentials& credentials, std::function<void(const ConnectionTestResult&)> done);
    // "Connected. 3 ad accounts: A, B, C": all entries counted, the first three named (by
    // their id when they have no name, by their label while names are hidden).
    static std::string connectionTestText(const std::vector<ACLEntry>& entries, NameMask& mask);

    // The stored name, else "App " and the id; masked while names are hidden.
    std::string appName(const std::string& adamId) const;
    // The stored bundle identifier, else the App Store's (then stored); nothing when no
    // storefront knows one. `done` runs on the main thread.
    void bundleId(const std::string& adamId, std::function<void(const std::optional<std::string>&)> done);
    // A name learned from a rank check; it wins over the App Store's name.
    void rememberAppName(const std::string& name, const std::string& adamId);
    // The session of an app, made on first use; null without credentials.
    AppSession* session(const AppKey& key);
    // A client over the current token provider for an ad account (or none); nothing without
    // credentials.
    std::optional<AdsAPIClient> makeClient(std::optional<std::int64_t> accountId) const;

signals:
    void credentialsChanged();
    void showOnboardingChanged(bool show);
    void keychainLockedChanged(bool locked);
    void accountsChanged();
    void accountsLoadingChanged(bool loading);
    void accountsErrorChanged();
    void selectionChanged();
    void sessionsChanged();
    void appNamesChanged();
    void appIconsChanged();
    void appBundleIdsChanged();
    void dryRunChanged(bool on);
    void tokenProviderChanged();
    // A start() that ran has ended (accounts loaded, or the credentials could not be had).
    void startFinished();
    // A loadAccounts() has ended, its App Store lookups included.
    void accountsLoadFinished();

private:
    struct AccountsLoad;

    // Runs `work` on the worker pool and `apply` with its result on the main thread, unless
    // the model is gone or stopped by then.
    template <typename Work, typename Apply>
    void runInBackground(Work work, Apply apply);
    // Cancels every transfer in flight and drops every result still to come; on quit and when
    // the model goes away.
    void stopWork();

    void applyCredentials(const Credentials& credentials);
    void changeCredentials();  // starts a new generation: results of the old one are dropped
    void loadAccounts(std::function<void()> finished);
    void applyAccountState(const std::shared_ptr<AccountsLoad>& load, std::int64_t accountId, AccountItem::State state);
    void finishAccountsLoad(const std::shared_ptr<AccountsLoad>& load);
    void registerMaskNames();
    void fetchAppMetadata(std::function<void()> finished);
    void setAccountsError(std::optional<std::string> error);
    void setKeychainLocked(bool locked);
    void setAccounts(std::vector<AccountItem> accounts);
    void beginAccountsLoad();
    void endAccountsLoad();
    void dropSessions();
    void writeAppNames();
    void writeAppIcons();
    void writeAppBundleIds();

    AppModelDependencies deps_;
    LaunchOptions launch_;
    NameMask* mask_ = nullptr;
    QThreadPool* pool_ = nullptr;
    std::unique_ptr<QThreadPool> ownPool_;
    std::unique_ptr<NameMask> ownMask_;
    // Each app's one bid history, shared by the sessions of the app in every account.
    std::unique_ptr<BidHistoryRegistry> bidHistories_;

    std::optional<Credentials> credentials_;
    std::shared_ptr<AccessTokenProviding> tokenProvider_;
    bool showOnboarding_ = false;
    bool keychainLocked_ = false;
    std::string keychainLockedMessage_;
    RevenueCatModel* revenueCat_ = nullptr;
    std::vector<AccountItem> accounts_;
    bool accountsLoading_ = false;
    int accountsLoadsRunning_ = 0;
    std::optional<std::string> accountsError_;
    std::optional<AppKey> selection_;
    std::map<AppKey, AppSession*> sessions_;
    std::map<std::string, std::string> appNames_;
    std::map<std::string, QUrl> appIcons_;
    std::map<std::string, std::string> appBundleIds_;
    bool dryRun_ = false;

    // Bumped whenever the credentials in use may change; work started under an older value
    // is dropped when its result arrives, and its transfers are cancelled.
    std::uint64_t generation_ = 0;
    std::stop_source generationStop_;
    // Cancels what does not depend on the credentials (connection tests, App Store lookups)
    // on quit and when the model goes away.
    std::stop_source lifetimeStop_;
};

}  // namespace zentor
