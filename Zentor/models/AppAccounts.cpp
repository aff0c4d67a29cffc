#include "Zentor/models/AppAccounts.h"

#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/ZentorService.h"

#include <algorithm>
#include <exception>
#include <set>
#include <utility>

namespace zentor {

namespace {

std::string sentenceOf(const std::exception& error) {
    return error.what();  // zentor::Error's description; other errors have only this text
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

// The promoted apps of one account, or why they could not be had. Runs on the worker pool.
AccountItem::State accountState(const AdsAPIClient& client, std::stop_token stop) {
    try {
        return AccountItem::State::ready(ZentorService::appEntries(client.campaigns(std::nullopt, stop)));
    } catch (const AdsAPIError& error) {
        if (error.kind() == AdsAPIError::Kind::api && error.status() == 403) return AccountItem::State::noAccess();
        return AccountItem::State::failed(sentenceOf(error));
    } catch (const std::exception& error) {
        return AccountItem::State::failed(sentenceOf(error));
    }
}

}  // namespace

struct AppAccounts::Load {
    std::uint64_t generation = 0;
    std::size_t remaining = 0;
    std::function<void()> finished;
};

AppAccounts::AppAccounts(const AppModelDependencies& dependencies, NameMask* mask, QThreadPool* pool,
                         AfterLoad afterLoad, QObject* parent)
    : QObject(parent),
      store_(dependencies.store),
      transport_(dependencies.transport),
      makeTokenProvider_(dependencies.makeTokenProvider),
      apiBaseURL_(dependencies.apiBaseURL),
      sleeper_(dependencies.sleeper),
      mask_(mask),
      pool_(pool),
      afterLoad_(std::move(afterLoad)) {}

AppAccounts::~AppAccounts() { stop(); }

void AppAccounts::stop() {
    generationStop_.request_stop();
    lifetimeStop_.request_stop();
}

template <typename Work, typename Apply>
void AppAccounts::runInBackground(Work work, Apply apply) {
    // Once stopped, what the work brought (a cancellation, most likely) is never shown.
    runThenApplyOnMainThread(pool_, this, std::move(work), std::move(apply), lifetimeStop_.get_token());
}

// ----- Setters -----

void AppAccounts::setShowOnboarding(bool show) {
    if (show == showOnboarding_) return;
    showOnboarding_ = show;
    emit showOnboardingChanged(show);
}

void AppAccounts::setKeychainLocked(bool locked) {
    if (locked == keychainLocked_) return;
    keychainLocked_ = locked;
    emit keychainLockedChanged(locked);
}

QString AppAccounts::errorText() const { return error_ ? QString::fromStdString(*error_) : QString(); }

void AppAccounts::setError(std::optional<std::string> error) {
    if (error == error_) return;
    error_ = std::move(error);
    emit errorChanged();
}

void AppAccounts::setAccounts(std::vector<AccountItem> accounts) {
    accounts_ = std::move(accounts);
    emit accountsChanged();
}

void AppAccounts::beginLoad() {
    ++loadsRunning_;
    if (!loading_) {
        loading_ = true;
        emit loadingChanged(true);
    }
}

void AppAccounts::endLoad() {
    if (loadsRunning_ > 0) --loadsRunning_;
    if (loadsRunning_ == 0 && loading_) {
        loading_ = false;
        emit loadingChanged(false);
    }
}

void AppAccounts::changeCredentials() {
    ++generation_;
    generationStop_.request_stop();
    generationStop_ = std::stop_source();
}

void AppAccounts::applyCredentials(const Credentials& credentials) {
    if (credentials_ != credentials) {
        credentials_ = credentials;
        emit credentialsChanged();
    }
    tokenProvider_ = makeTokenProvider_(credentials);
    emit tokenProviderChanged();
}

std::optional<AdsAPIClient> AppAccounts::makeClient(std::optional<std::int64_t> accountId) const {
    if (!tokenProvider_) return std::nullopt;
    return AdsAPIClient(transport_, tokenProvider_, accountId, apiBaseURL_, sleeper_);
}

// ----- Start-up and credentials -----

void AppAccounts::start() {
    if (credentials_) return;
    changeCredentials();
    const std::uint64_t generation = generation_;
    setKeychainLocked(false);
    runInBackground(
        [store = store_]() {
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
                    this->load([this] { emit startFinished(); });
                    return;
                case CredentialLoad::Outcome::notStored: setShowOnboarding(true); break;
                case CredentialLoad::Outcome::locked:
                    keychainLockedMessage_ = load.sentence;
                    setKeychainLocked(true);
                    break;
                case CredentialLoad::Outcome::failed:
                    setError(load.sentence);
                    setShowOnboarding(true);
                    break;
            }
            emit startFinished();
        });
}

void AppAccounts::connect(const Credentials& credentials, Completion done) {
    runInBackground(
        [store = store_, credentials]() -> std::optional<std::string> {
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
            emit credentialsReplaced();
            if (done) done(std::nullopt);
            load([this] { emit loadFinished(); });
        });
}

void AppAccounts::resetCredentials(Completion done) {
    runInBackground(
        [store = store_]() -> std::optional<std::string> {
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
            emit credentialsReplaced();
            setShowOnboarding(true);
            if (done) done(std::nullopt);
        });
}

void AppAccounts::testConnection(const Credentials& credentials,
                                 std::function<void(const ConnectionTestResult&)> done) {
    AdsAPIClient client(transport_, makeTokenProvider_(credentials), std::nullopt, apiBaseURL_, sleeper_);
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

std::string AppAccounts::connectionTestText(const std::vector<ACLEntry>& entries, NameMask& mask) {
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

void AppAccounts::load() {
    load([this] { emit loadFinished(); });
}

void AppAccounts::load(std::function<void()> finished) {
    std::optional<AdsAPIClient> listClient = makeClient(std::nullopt);
    if (!listClient) {
        if (finished) finished();
        return;
    }
    beginLoad();
    setError(std::nullopt);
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
                endLoad();
                if (finished) finished();
            };
            if (generation != generation_) return end();
            if (answer.error) {
                setError(answer.error);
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

            auto load = std::make_shared<Load>();
            load->generation = generation;
            load->remaining = ids.size();
            load->finished = std::move(end);
            if (ids.empty()) return finishLoad(load);
            for (std::int64_t id : ids) {
                runInBackground(
                    [accountClient = client.with(id), stop] { return accountState(accountClient, stop); },
                    [this, load, id](AccountItem::State state) { applyAccountState(load, id, std::move(state)); });
            }
        });
}

void AppAccounts::reloadApps(std::int64_t accountId) {
    std::optional<AdsAPIClient> client = makeClient(accountId);
    if (!client) return;
    const std::uint64_t generation = generation_;
    runInBackground([client = *client, stop = generationStop_.get_token()] { return accountState(client, stop); },
                    [this, generation, accountId](AccountItem::State state) {
                        auto item = std::find_if(accounts_.begin(), accounts_.end(),
                                                 [accountId](const AccountItem& a) { return a.id == accountId; });
                        // Only fresh apps replace the shown ones: a failed reload keeps what the list showed.
                        if (generation == generation_ && item != accounts_.end() &&
                            state.kind() == AccountItem::State::Kind::ready) {
                            item->state = std::move(state);
                            registerMaskNames();
                            emit accountsChanged();
                        }
                    });
}

void AppAccounts::applyAccountState(const std::shared_ptr<Load>& load, std::int64_t accountId,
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
    if (--load->remaining == 0) finishLoad(load);
}

void AppAccounts::finishLoad(const std::shared_ptr<Load>& load) {
    if (load->generation != generation_) return load->finished();
    registerMaskNames();
    if (!afterLoad_) return load->finished();
    afterLoad_(accounts_, load->finished);
}

void AppAccounts::registerMaskNames() {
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

}  // namespace zentor
