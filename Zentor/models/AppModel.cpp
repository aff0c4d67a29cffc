#include "Zentor/models/AppModel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include "Zentor/foundation/GivenOrOwnPool.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/models/AppMetadata.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankCheckService.h"
#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/CacheFolder.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/RankHistory.h"
#include "ZentorCore/rank/ZentorService.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

namespace zentor {

namespace {

constexpr const char* appNamesKey = "appNames";
constexpr const char* appIconsKey = "appIcons";
constexpr const char* appBundleIdsKey = "appBundleIds";

// Per-account loads and App Store lookups each run as a task of their own; the pool holds at
// most this many threads, the rest wait their turn.
constexpr int ownPoolThreads = 32;

// A TokenProvider that keeps its transport alive as long as itself.
class OwningTokenProvider : public AccessTokenProviding {
public:
    OwningTokenProvider(const Credentials& credentials, std::shared_ptr<HTTPTransport> transport,
                        const std::string& tokenURL, Clock clock)
        : transport_(std::move(transport)), inner_(credentials, *transport_, tokenURL, std::move(clock)) {}

    std::string accessToken(std::stop_token stop) override { return inner_.accessToken(stop); }
    void invalidate() override { inner_.invalidate(); }

private:
    std::shared_ptr<HTTPTransport> transport_;
    TokenProvider inner_;
};

std::string sentenceOf(const std::exception& error) {
    return error.what();  // zentor::Error's description; other errors have only this text
}

// A stored dictionary of texts; anything else (absent, not an object, a value that is not a
// text) gives an empty one.
std::map<std::string, std::string> storedTexts(const UserDefaults& defaults, const char* key) {
    std::optional<nlohmann::json> stored;
    try {
        stored = defaults.value(key);
    } catch (const std::exception&) {
        return {};
    }
    if (!stored || !stored->is_object()) return {};
    std::map<std::string, std::string> texts;
    for (const auto& [id, value] : stored->items()) {
        if (!value.is_string()) return {};
        texts.emplace(id, value.get<std::string>());
    }
    return texts;
}

void writeTexts(UserDefaults& defaults, const char* key, const std::map<std::string, std::string>& texts) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [id, text] : texts) object[id] = text;
    try {
        defaults.set(key, object);
    } catch (const std::exception&) {
        // Not reported: the values stay in memory for this run and are written again with
        // the next change.
    }
}

struct CredentialLoad {
    enum class Outcome { loaded, notStored, locked, failed };
    Outcome outcome = Outcome::failed;
    std::optional<Credentials> credentials;
    std::string sentence;
};

struct ACLAnswer {
    std::vector<ACLEntry> entries;
    std::optional<std::string> error;
};

}  // namespace

struct AppModel::AccountsLoad {
    std::uint64_t generation = 0;
    std::size_t remaining = 0;
    std::function<void()> finished;
};

AppModelDependencies AppModelDependencies::live(std::shared_ptr<WritableCredentialStore> store, NameMask* mask,
                                                NotesModel* notes, AppIconSource* icons) {
    AppModelDependencies deps;
    deps.store = std::move(store);
    deps.transport = std::make_shared<CurlTransport>();
    deps.defaults = ObservableDefaults::standard();
    deps.launch = LaunchOptions::current();
    deps.mask = mask;
    deps.notes = notes;
    deps.icons = icons;
    // Apple's addresses, unless a test run points them at a local server.
    ServiceEndpoints endpoints = ServiceEndpoints::current();
    deps.apiBaseURL = endpoints.apiBaseURL;
    deps.tokenURL = endpoints.tokenURL;
    deps.appStoreBaseURL = endpoints.appStoreLookupURL;
    return deps;
}

const std::vector<std::string>& AppModel::storefronts() {
    static const std::vector<std::string> codes{"us", "gb", "de", "fr", "ca", "au"};
    return codes;
}

AppModel::AppModel(AppModelDependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), launch_(deps_.launch) {
    if (!deps_.defaults) deps_.defaults = std::make_shared<InMemoryDefaults>();
    if (!deps_.makeTokenProvider) {
        deps_.makeTokenProvider = [transport = deps_.transport, tokenURL = deps_.tokenURL,
                                   clock = deps_.clock](const Credentials& credentials) {
            return std::make_shared<OwningTokenProvider>(credentials, transport, tokenURL, clock);
        };
    }
    if (deps_.mask == nullptr) ownMask_ = std::make_unique<NameMask>(deps_.defaults, launch_);
    mask_ = deps_.mask != nullptr ? deps_.mask : ownMask_.get();
    pool_ = givenOrOwnPool(deps_.pool, ownPool_, ownPoolThreads);
    bidHistories_ = std::make_unique<BidHistoryRegistry>(
        deps_.bidHistoryDirectory.empty() ? BidHistoryStore() : BidHistoryStore(deps_.bidHistoryDirectory));
    RevenueCatModelDependencies revenueCat =
        deps_.revenueCat ? *deps_.revenueCat
                         : RevenueCatModelDependencies::live(deps_.transport, deps_.defaults, pool_);
    if (revenueCat.pool == nullptr) revenueCat.pool = pool_;
    if (!revenueCat.defaults) revenueCat.defaults = deps_.defaults;
    revenueCat_ = new RevenueCatModel(std::move(revenueCat), this);

    appNames_ = storedTexts(*deps_.defaults, appNamesKey);
    for (const auto& [id, text] : storedTexts(*deps_.defaults, appIconsKey)) {
        if (isValidURLText(text)) appIcons_.emplace(id, QUrl(QString::fromStdString(text)));
    }
    appBundleIds_ = storedTexts(*deps_.defaults, appBundleIdsKey);
    dryRun_ = launch_.forceDryRun;

    // The window closes at once on quit: nothing it waits for is left talking to the network.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppModel::stopWork);
}

AppModel::~AppModel() {
    // Stop first, then wait: the pool's tasks end as soon as their transfers are cancelled.
    stopWork();
    if (ownPool_) ownPool_->waitForDone();
}

void AppModel::stopWork() {
    generationStop_.request_stop();
    lifetimeStop_.request_stop();
    // Lets go of the campaigns' work that waits on the RevenueCat model.
    if (revenueCat_) revenueCat_->stop();
}

template <typename Work, typename Apply>
void AppModel::runInBackground(Work work, Apply apply) {
    // Once the model is stopped, what the work brought (a cancellation, most likely) is
    // never shown.
    runThenApplyOnMainThread(pool_, this, std::move(work), std::move(apply), lifetimeStop_.get_token());
}

// ----- Setters -----

void AppModel::setShowOnboarding(bool show) {
    if (show == showOnboarding_) return;
    showOnboarding_ = show;
    emit showOnboardingChanged(show);
}

void AppModel::setKeychainLocked(bool locked) {
    if (locked == keychainLocked_) return;
    keychainLocked_ = locked;
    emit keychainLockedChanged(locked);
}

QString AppModel::accountsErrorText() const {
    return accountsError_ ? QString::fromStdString(*accountsError_) : QString();
}

void AppModel::setAccountsError(std::optional<std::string> error) {
    if (error == accountsError_) return;
    accountsError_ = std::move(error);
    emit accountsErrorChanged();
}

void AppModel::setSelection(const std::optional<AppKey>& key) {
    if (key == selection_) return;
    selection_ = key;
    emit selectionChanged();
}

void AppModel::setDryRun(bool on) {
    if (on == dryRun_) return;
    dryRun_ = on;
    emit dryRunChanged(on);
}

void AppModel::setAccounts(std::vector<AccountItem> accounts) {
    accounts_ = std::move(accounts);
    emit accountsChanged();
}

void AppModel::beginAccountsLoad() {
    ++accountsLoadsRunning_;
    if (!accountsLoading_) {
        accountsLoading_ = true;
        emit accountsLoadingChanged(true);
    }
}

void AppModel::endAccountsLoad() {
    if (accountsLoadsRunning_ > 0) --accountsLoadsRunning_;
    if (accountsLoadsRunning_ == 0 && accountsLoading_) {
        accountsLoading_ = false;
        emit accountsLoadingChanged(false);
    }
}

void AppModel::dropSessions() {
    for (auto& [key, session] : sessions_) session->deleteLater();
    sessions_.clear();
    emit sessionsChanged();
}

void AppModel::changeCredentials() {
    ++generation_;
    generationStop_.request_stop();
    generationStop_ = std::stop_source();
}

void AppModel::applyCredentials(const Credentials& credentials) {
    if (credentials_ != credentials) {
        credentials_ = credentials;
        emit credentialsChanged();
    }
    tokenProvider_ = deps_.makeTokenProvider(credentials);
    emit tokenProviderChanged();
}

std::optional<AdsAPIClient> AppModel::makeClient(std::optional<std::int64_t> accountId) const {
    if (!tokenProvider_) return std::nullopt;
    return AdsAPIClient(deps_.transport, tokenProvider_, accountId, deps_.apiBaseURL, deps_.sleeper);
}

// ----- Start-up and credentials -----

void AppModel::start() {
    if (credentials_) return;
    changeCredentials();
    const std::uint64_t generation = generation_;
    setKeychainLocked(false);
    runInBackground(
        [store = deps_.store]() {
            CredentialLoad load;
            try {
                load.credentials = store->load();
                load.outcome = CredentialLoad::Outcome::loaded;
            } catch (const CredentialError& error) {
                load.outcome = error.kind() == CredentialError::Kind::notStored ? CredentialLoad::Outcome::notStored
                                                                                : CredentialLoad::Outcome::failed;
                load.sentence = sentenceOf(error);
            } catch (const KeychainLockedError& error) {
                load.outcome = CredentialLoad::Outcome::locked;
                load.sentence = sentenceOf(error);
            } catch (const std::exception& error) {
                load.outcome = CredentialLoad::Outcome::failed;
                load.sentence = sentenceOf(error);
            }
            return load;
        },
        [this, generation](CredentialLoad load) {
            // A newer start, a connect or a reset has taken over since.
            if (generation != generation_) return;
            switch (load.outcome) {
                case CredentialLoad::Outcome::loaded:
                    applyCredentials(*load.credentials);
                    loadAccounts([this] { emit startFinished(); });
                    return;
                case CredentialLoad::Outcome::notStored: setShowOnboarding(true); break;
                case CredentialLoad::Outcome::locked:
                    keychainLockedMessage_ = load.sentence;
                    setKeychainLocked(true);
                    break;
                case CredentialLoad::Outcome::failed:
                    setAccountsError(load.sentence);
                    setShowOnboarding(true);
                    break;
            }
            emit startFinished();
        });
}

void AppModel::connect(const Credentials& credentials, Completion done) {
    runInBackground(
        [store = deps_.store, credentials]() -> std::optional<std::string> {
            try {
                store->save(credentials);
                return std::nullopt;
            } catch (const std::exception& error) {
                return sentenceOf(error);
            }
        },
        [this, credentials, done](std::optional<std::string> error) {
            if (error) {
                if (done) done(error);
                return;
            }
            changeCredentials();
            applyCredentials(credentials);
            setShowOnboarding(false);
            dropSessions();
            setSelection(std::nullopt);
            if (done) done(std::nullopt);
            loadAccounts([this] { emit accountsLoadFinished(); });
        });
}

void AppModel::resetCredentials(Completion done) {
    runInBackground(
        [store = deps_.store]() -> std::optional<std::string> {
            try {
                store->remove();
                return std::nullopt;
            } catch (const std::exception& error) {
                return sentenceOf(error);
            }
        },
        [this, done](std::optional<std::string> error) {
            if (error) {
                if (done) done(error);
                return;
            }
            changeCredentials();
            if (credentials_) {
                credentials_.reset();
                emit credentialsChanged();
            }
            tokenProvider_.reset();
            emit tokenProviderChanged();
            setAccounts({});
            dropSessions();
            setSelection(std::nullopt);
            setShowOnboarding(true);
            if (done) done(std::nullopt);
        });
}

void AppModel::testConnection(const Credentials& credentials, std::function<void(const ConnectionTestResult&)> done) {
    AdsAPIClient client(deps_.transport, deps_.makeTokenProvider(credentials), std::nullopt, deps_.apiBaseURL,
                        deps_.sleeper);
    runInBackground(
        [client, stop = lifetimeStop_.get_token()]() {
            ACLAnswer answer;
            try {
                client.me(stop);  // only proves that the credentials work
                answer.entries = client.acls(stop);
            } catch (const std::exception& error) {
                answer.error = sentenceOf(error);
            }
            return answer;
        },
        [this, done](ACLAnswer answer) {
            if (!done) return;
            if (answer.error) {
                done(ConnectionTestResult{false, *answer.error});
            } else {
                done(ConnectionTestResult{true, connectionTestText(answer.entries, *mask_)});
            }
        });
}

std::string AppModel::connectionTestText(const std::vector<ACLEntry>& entries, NameMask& mask) {
    std::string joined;
    const std::size_t shown = std::min<std::size_t>(entries.size(), 3);
    for (std::size_t i = 0; i < shown; ++i) {
        const ACLEntry::AdAccount& account = entries[i].adAccount;
        const std::string name = account.name ? *account.name : formatInt(account.id);
        if (i > 0) joined += ", ";
        joined += mask.account(account.id, name);
    }
    std::string text = "Connected. " + formatInt(static_cast<std::int64_t>(entries.size())) + " ad account";
    if (entries.size() != 1) text += "s";
    if (!joined.empty()) text += ": " + joined;
    return text;
}

// ----- Accounts -----

void AppModel::loadAccounts() {
    loadAccounts([this] { emit accountsLoadFinished(); });
}

void AppModel::loadAccounts(std::function<void()> finished) {
    std::optional<AdsAPIClient> listClient = makeClient(std::nullopt);
    if (!listClient) {
        if (finished) finished();
        return;
    }
    beginAccountsLoad();
    setAccountsError(std::nullopt);
    const std::uint64_t generation = generation_;
    const std::stop_token stop = generationStop_.get_token();
    runInBackground(
        [client = *listClient, stop]() {
            ACLAnswer answer;
            try {
                answer.entries = client.acls(stop);
            } catch (const std::exception& error) {
                answer.error = sentenceOf(error);
            }
            return answer;
        },
        [this, generation, client = *listClient, stop, finished](ACLAnswer answer) {
            auto end = [this, finished] {
                endAccountsLoad();
                if (finished) finished();
            };
            if (generation != generation_) return end();
            if (answer.error) {
                setAccountsError(answer.error);
                return end();
            }
            std::vector<AccountItem> items;
            items.reserve(answer.entries.size());
            for (const ACLEntry& entry : answer.entries) {
                AccountItem item;
                item.id = entry.adAccount.id;
                item.name = entry.adAccount.name ? *entry.adAccount.name : "Account " + formatInt(entry.adAccount.id);
                item.roles = entry.roles.value_or(std::vector<std::string>{});
                item.state = AccountItem::State::loading();
                items.push_back(std::move(item));
            }
            std::vector<std::int64_t> ids;
            for (const AccountItem& item : items) ids.push_back(item.id);
            setAccounts(std::move(items));

            auto load = std::make_shared<AccountsLoad>();
            load->generation = generation;
            load->remaining = ids.size();
            load->finished = std::move(end);
            if (ids.empty()) return finishAccountsLoad(load);
            for (std::int64_t id : ids) {
                runInBackground(
                    [accountClient = client.with(id), stop]() {
                        try {
                            return AccountItem::State::ready(
                                ZentorService::appEntries(accountClient.campaigns(std::nullopt, stop)));
                        } catch (const AdsAPIError& error) {
                            if (error.kind() == AdsAPIError::Kind::api && error.status() == 403) {
                                return AccountItem::State::noAccess();
                            }
                            return AccountItem::State::failed(sentenceOf(error));
                        } catch (const std::exception& error) {
                            return AccountItem::State::failed(sentenceOf(error));
                        }
                    },
                    [this, load, id](AccountItem::State state) { applyAccountState(load, id, std::move(state)); });
            }
        });
}

void AppModel::applyAccountState(const std::shared_ptr<AccountsLoad>& load, std::int64_t accountId,
                                 AccountItem::State state) {
    // A result of older credentials, or for an account no longer listed, is dropped.
    if (load->generation == generation_) {
        auto item = std::find_if(accounts_.begin(), accounts_.end(),
                                 [accountId](const AccountItem& candidate) { return candidate.id == accountId; });
        if (item != accounts_.end()) {
            item->state = std::move(state);
            emit accountsChanged();
        }
    }
    if (--load->remaining == 0) finishAccountsLoad(load);
}

void AppModel::finishAccountsLoad(const std::shared_ptr<AccountsLoad>& load) {
    if (load->generation != generation_) return load->finished();
    registerMaskNames();
    fetchAppMetadata(load->finished);
}

void AppModel::registerMaskNames() {
    std::vector<std::int64_t> accountIds;
    for (const AccountItem& account : accounts_) accountIds.push_back(account.id);
    std::sort(accountIds.begin(), accountIds.end());
    std::vector<std::string> accountKeys;
    for (std::int64_t id : accountIds) accountKeys.push_back(formatInt(id));
    mask_->registerKeys(MaskKind::account, accountKeys);

    std::set<std::string> unique;
    for (const AccountItem& account : accounts_) {
        if (account.state.kind() != AccountItem::State::Kind::ready) continue;
        for (const AppEntry& entry : account.state.entries()) unique.insert(entry.adamId);
    }
    std::vector<std::string> appIds(unique.begin(), unique.end());
    std::stable_sort(appIds.begin(), appIds.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    mask_->registerKeys(MaskKind::app, appIds);
}

// ----- App Store names, icons and bundle identifiers -----

void AppModel::fetchAppMetadata(std::function<void()> finished) {
    std::set<std::string> wanted;
    for (const AccountItem& account : accounts_) {
        if (account.state.kind() != AccountItem::State::Kind::ready) continue;
        for (const AppEntry& entry : account.state.entries()) {
            if (appIcons_.count(entry.adamId) == 0 || appBundleIds_.count(entry.adamId) == 0) {
                wanted.insert(entry.adamId);
            }
        }
    }
    if (wanted.empty()) {
        if (finished) finished();
        return;
    }
    auto remaining = std::make_shared<std::size_t>(wanted.size());
    for (const std::string& adamId : wanted) {
        runInBackground(
            [transport = deps_.transport, adamId, baseURL = deps_.appStoreBaseURL, stop = lifetimeStop_.get_token()]() {
                return AppMetadata::lookup(*transport, adamId, storefronts(), baseURL, stop);
            },
            [this, adamId, remaining, finished](std::optional<AppMetadata> metadata) {
                if (metadata) {
                    if (appNames_.count(adamId) == 0) {
                        appNames_.emplace(adamId, metadata->name);
                        emit appNamesChanged();
                    }
                    const QUrl icon(QString::fromStdString(metadata->iconURL));
                    auto known = appIcons_.find(adamId);
                    if (known == appIcons_.end() || known->second != icon) {
                        appIcons_[adamId] = icon;
                        emit appIconsChanged();
                    }
                    if (metadata->bundleId) {
                        auto [entry, added] = appBundleIds_.try_emplace(adamId, *metadata->bundleId);
                        if (added || entry->second != *metadata->bundleId) {
                            entry->second = *metadata->bundleId;
                            emit appBundleIdsChanged();
                        }
                    }
                }
                if (--*remaining > 0) return;
                writeAppNames();
                writeAppIcons();
                writeAppBundleIds();
                if (finished) finished();
            });
    }
}

void AppModel::writeAppNames() { writeTexts(*deps_.defaults, appNamesKey, appNames_); }

void AppModel::writeAppIcons() {
    std::map<std::string, std::string> texts;
    for (const auto& [id, url] : appIcons_) texts.emplace(id, url.toString(QUrl::FullyEncoded).toStdString());
    writeTexts(*deps_.defaults, appIconsKey, texts);
}

void AppModel::writeAppBundleIds() { writeTexts(*deps_.defaults, appBundleIdsKey, appBundleIds_); }

std::string AppModel::appName(const std::string& adamId) const {
    auto stored = appNames_.find(adamId);
    const std::string name = stored != appNames_.end() ? stored->second : "App " + adamId;
    return mask_->app(adamId, name);
}

void AppModel::bundleId(const std::string& adamId, std::function<void(const std::optional<std::string>&)> done) {
    if (auto known = appBundleIds_.find(adamId); known != appBundleIds_.end()) {
        if (done) done(known->second);
        return;
    }
    runInBackground(
        [transport = deps_.transport, adamId, baseURL = deps_.appStoreBaseURL, stop = lifetimeStop_.get_token()]() {
            return AppStoreLookup::bundleId(*transport, adamId, storefronts(), baseURL, stop);
        },
        [this, adamId, done](std::optional<std::string> found) {
            if (found) {
                auto [entry, added] = appBundleIds_.try_emplace(adamId, *found);
                if (added || entry->second != *found) {
                    entry->second = *found;
                    emit appBundleIdsChanged();
                }
                writeAppBundleIds();
            }
            if (done) done(found);
        });
}

void AppModel::rememberAppName(const std::string& name, const std::string& adamId) {
    auto stored = appNames_.find(adamId);
    if (stored != appNames_.end() && stored->second == name) return;
    appNames_[adamId] = name;
    emit appNamesChanged();
    writeAppNames();
}

// ----- Sessions -----

AppSession* AppModel::session(const AppKey& key) {
    if (auto existing = sessions_.find(key); existing != sessions_.end()) return existing->second;
    std::optional<AdsAPIClient> client = makeClient(key.accountId);
    if (!client) return nullptr;
    SessionDependencies dependencies;
    dependencies.service = deps_.rankService ? deps_.rankService : RankCheckService::live();
    dependencies.defaults = deps_.defaults;
    dependencies.clock = deps_.clock;
    dependencies.pool = pool_;
    dependencies.mask = mask_;
    dependencies.notes = deps_.notes;
    dependencies.cacheDirectory = CacheFolder::standard(BundleInfo::current().identifier);
    dependencies.rankHistoryDirectory = RankHistoryStore::defaultDirectory();
    dependencies.bidHistory = bidHistories_->history(key.adamId);
    auto* made = new AppSession(key, std::move(*client), this, std::move(dependencies), this);
    sessions_.emplace(key, made);
    emit sessionsChanged();
    return made;
}

}  // namespace zentor
