// The RevenueCat model's state, the reading of the saved connection, the directory and the
// mapping. The operations that change the connection are in RevenueCatModelActions.cpp.
#include "Zentor/revenuecat/model/RevenueCatModel.h"

#include <QThreadPool>

#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/GivenOrOwnPool.h"
#include "Zentor/revenuecat/model/RevenueCatLiveConnection.h"
#include "Zentor/revenuecat/model/RevenueCatModelWork.h"
#include "Zentor/revenuecat/model/RevenueCatProviderGate.h"
#include "Zentor/revenuecat/model/RevenueCatSignIn.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/platform/InlineMarkdown.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/revenuecat/RevenueCatClient.h"
#include "ZentorCore/revenuecat/RevenueCatConfig.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "ZentorCore/revenuecat/RevenueCatTokenProvider.h"

namespace zentor {

namespace {

// Keychain reads and directory builds, one or two at a time; a few threads are plenty.
constexpr int ownPoolThreads = 2;

std::map<std::string, std::string> storedTexts(const UserDefaults& defaults, const char* key) {
    std::map<std::string, std::string> texts;
    const std::optional<Json> stored = defaults.value(key);
    if (!stored || !stored->is_object()) return texts;
    for (const auto& [id, value] : stored->items()) {
        if (!value.is_string()) return {};
        texts.emplace(id, value.get<std::string>());
    }
    return texts;
}

// What one reading of the two keyring items found.
struct SavedReading {
    enum class Outcome { found, locked, failed };
    Outcome keysOutcome = Outcome::found;
    std::vector<std::string> keys;
    Outcome tokensOutcome = Outcome::failed;
    std::optional<OAuthTokens> tokens;
    bool noService = false;  // "locked" because no Secret Service answered at all
};

SavedReading readSaved(const RevenueCatKeyStore& keyStore, const RevenueCatOAuthStore& oauthStore) {
    SavedReading reading;
    try {
        if (const std::optional<Bytes> bytes = keyStore.loadData()) {
            try {
                reading.keys = RevenueCatConfig::parse(*bytes).apiKeys;
            } catch (const std::exception&) {
                // Unreadable keys count as none.
            }
        }
    } catch (const KeychainLockedError& error) {
        reading.keysOutcome = SavedReading::Outcome::locked;
        reading.noService = error.status == KeychainStatus::notAvailable;
    } catch (const std::exception&) {
        reading.keysOutcome = SavedReading::Outcome::failed;
    }
    try {
        if (const std::optional<Bytes> bytes = oauthStore.loadData()) {
            try {
                reading.tokens = OAuthTokens::fromJson(parseJSON(*bytes));
                reading.tokensOutcome = SavedReading::Outcome::found;
            } catch (const std::exception&) {
                // Tokens that do not decode are no sign-in.
            }
        }
    } catch (const KeychainLockedError& error) {
        reading.tokensOutcome = SavedReading::Outcome::locked;
        reading.noService = reading.noService || error.status == KeychainStatus::notAvailable;
    } catch (const std::exception&) {
        reading.tokensOutcome = SavedReading::Outcome::failed;
    }
    return reading;
}

}  // namespace

RevenueCatModelDependencies RevenueCatModelDependencies::live(std::shared_ptr<HTTPTransport> transport,
                                                              std::shared_ptr<UserDefaults> defaults,
                                                              QThreadPool* pool) {
    RevenueCatModelDependencies deps;
    deps.transport = std::move(transport);
    deps.defaults = std::move(defaults);
    deps.pool = pool;
    return deps;
}

RevenueCatModel::RevenueCatModel(RevenueCatModelDependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    if (!deps_.defaults) deps_.defaults = std::make_shared<InMemoryDefaults>();
    if (deps_.baseURL.empty()) deps_.baseURL = RevenueCatClient::defaultBaseURL();
    if (deps_.tokenURL.empty()) deps_.tokenURL = RevenueCatOAuth::tokenURL();
    pool_ = givenOrOwnPool(deps_.pool, ownPool_, ownPoolThreads);
    if (deps_.signIn) {
        signInRunner_ = deps_.signIn;
    } else {
        RevenueCatSignIn::Settings settings;
        settings.tokenURL = deps_.tokenURL;
        settings.clock = deps_.clock;
        settings.pool = pool_;
        signInRunner_ = std::make_shared<RevenueCatSignIn>(std::move(settings));
    }
    connection_ = std::make_shared<RevenueCatLiveConnection>(this, deps_.transport, deps_.baseURL, deps_.sleeper);
    choices_ = storedTexts(*deps_.defaults, mappingKey);
}

RevenueCatModel::~RevenueCatModel() {
    stop();
    if (providerGate_) providerGate_->drop();
    if (ownPool_) ownPool_->waitForDone();
}

void RevenueCatModel::stop() { lifetime_.request_stop(); }

// ----- Setters -----

void RevenueCatModel::setKeys(std::vector<std::string> keys) {
    if (assignIfChanged(keys_, std::move(keys))) emit keysChanged();
}

void RevenueCatModel::setDirectory(std::optional<RevenueCatDirectory> directory) {
    if (assignIfChanged(directory_, std::move(directory))) emit directoryChanged();
}

void RevenueCatModel::setStatus(Status status) {
    if (assignIfChanged(status_, std::move(status))) emit statusChanged();
}

void RevenueCatModel::setConnectError(std::optional<ErrorNote> note) {
    if (assignIfChanged(connectError_, std::move(note))) emit connectErrorChanged();
}

void RevenueCatModel::setChoices(std::map<std::string, std::string> choices) {
    if (assignIfChanged(choices_, std::move(choices))) emit choicesChanged();
}

void RevenueCatModel::setLoaded(bool loaded) {
    if (assignIfChanged(loaded_, loaded)) emit loadedChanged(loaded);
}

void RevenueCatModel::setKeysLoaded(bool loaded) {
    if (assignIfChanged(keysLoaded_, loaded)) emit keysLoadedChanged(loaded);
}

void RevenueCatModel::setKeychainLocked(bool locked) {
    if (assignIfChanged(keychainLocked_, locked)) emit keychainLockedChanged(locked);
}

void RevenueCatModel::setSignedIn(bool signedIn) {
    if (assignIfChanged(signedIn_, signedIn)) emit signedInChanged(signedIn);
}

void RevenueCatModel::setSignInExpired(bool expired) {
    if (assignIfChanged(signInExpired_, expired)) emit signInExpiredChanged(expired);
}

void RevenueCatModel::setSigningIn(bool signingIn) {
    if (assignIfChanged(signingIn_, signingIn)) emit signingInChanged(signingIn);
}

void RevenueCatModel::bumpRevision() {
    ++revision_;
    emit revisionChanged(revision_);
}

void RevenueCatModel::changeConnection() { ++connectionGeneration_; }

// ----- Reading the saved connection -----

std::optional<RevenueCatTokenSource> RevenueCatModel::tokenSource() const {
    if (!signedIn_ || !provider_) return std::nullopt;
    return provider_->source();
}

std::string RevenueCatModel::clientID() const { return deps_.oauthStore.clientID(); }

std::shared_ptr<RevenueCatTokenProvider> RevenueCatModel::makeProvider(
    std::optional<OAuthTokens> tokens, std::shared_ptr<RevenueCatProviderGate>& gate) const {
    gate = std::make_shared<RevenueCatProviderGate>();
    return RevenueCatTokenProvider::make(clientID(), std::move(tokens), deps_.transport, deps_.tokenURL, deps_.clock,
                                         RevenueCatProviderGate::saver(gate, deps_.oauthStore));
}

void RevenueCatModel::replaceProvider(std::shared_ptr<RevenueCatTokenProvider> provider,
                                      std::shared_ptr<RevenueCatProviderGate> gate) {
    // The provider given up can save nothing more: a refresh it still runs cannot bring back
    // tokens the user removed or replaced.
    if (providerGate_ && providerGate_ != gate) providerGate_->drop();
    provider_ = std::move(provider);
    providerGate_ = std::move(gate);
}

void RevenueCatModel::loadSaved(Done done) {
    if (loaded_) {
        if (done) done();
        return;
    }
    if (done) loadWaiters_.push_back(std::move(done));
    if (loading_) return;
    loading_ = true;
    setLoaded(true);
    setKeychainLocked(false);
    runInBackground(
        [keyStore = deps_.keyStore, oauthStore = deps_.oauthStore] { return readSaved(keyStore, oauthStore); },
        [this](SavedReading reading) {
            bool locked = false;
            switch (reading.keysOutcome) {
                case SavedReading::Outcome::found: setKeys(std::move(reading.keys)); break;
                case SavedReading::Outcome::locked: locked = true; break;
                case SavedReading::Outcome::failed: setKeys({}); break;
            }
            if (reading.tokensOutcome == SavedReading::Outcome::found) {
                std::shared_ptr<RevenueCatProviderGate> gate;
                auto provider = makeProvider(reading.tokens, gate);
                replaceProvider(std::move(provider), std::move(gate));
                setSignedIn(true);
            } else if (reading.tokensOutcome == SavedReading::Outcome::locked) {
                locked = true;
            }
            // Set first: the tab reads it when the locked state changes.
            keychainMissing_ = locked && reading.noService;
            if (locked) setKeychainLocked(true);
            // A locked keyring is read again on the next call ("Try again").
            if (locked) setLoaded(false);
            setKeysLoaded(true);
            loading_ = false;
            for (Done& waiter : std::exchange(loadWaiters_, {})) waiter();
        });
}

// ----- The directory -----

std::map<std::string, std::string> RevenueCatModel::nameHints(const UserDefaults& defaults) {
    const auto names = storedTexts(defaults, "appNames");
    std::map<std::string, std::string> hints;
    for (const auto& [adamId, bundleId] : storedTexts(defaults, "appBundleIds")) {
        auto name = names.find(adamId);
        if (name != names.end()) hints.insert_or_assign(asciiLowercased(bundleId), name->second);
    }
    return hints;
}

RevenueCatDirectory RevenueCatModel::withNameHints(RevenueCatDirectory directory) const {
    directory.nameHints = nameHints(*deps_.defaults);
    return directory;
}

void RevenueCatModel::buildDirectory(std::vector<std::string> keys, std::optional<RevenueCatTokenSource> oauth,
                                     std::function<void(DirectoryResult)> apply) {
    runInBackground(
        [keys = std::move(keys), oauth = std::move(oauth), transport = deps_.transport, baseURL = deps_.baseURL,
         sleeper = deps_.sleeper, stop = lifetime_.get_token()] {
            DirectoryResult result;
            try {
                result.directory = RevenueCatDirectory::build(keys, oauth, transport, baseURL, sleeper, stop);
            } catch (...) {
                result.error = std::current_exception();
            }
            return result;
        },
        std::move(apply));
}

void RevenueCatModel::loadDirectory(DirectoryDone done) {
    if (directory_) {
        std::map<std::string, std::string> hints = nameHints(*deps_.defaults);
        if (hints != directory_->nameHints) {
            RevenueCatDirectory renamed = *directory_;
            renamed.nameHints = std::move(hints);
            setDirectory(std::move(renamed));
        }
        if (done) done({directory_, nullptr});
        return;
    }
    const std::uint64_t generation = connectionGeneration_;
    buildDirectory(keys_, tokenSource(), [this, generation, done = std::move(done)](DirectoryResult result) {
        // Built with credentials that have changed since: start over with the current ones.
        if (generation != connectionGeneration_) return loadDirectory(done);
        if (result.directory) setDirectory(withNameHints(std::move(*result.directory)));
        recheckSignIn();
        if (!done) return;
        if (result.error) return done({std::nullopt, result.error});
        done({directory_, nullptr});
    });
}

void RevenueCatModel::reload(Done done) {
    if (!signedIn_ && keys_.empty()) {
        if (done) done();
        return;
    }
    setStatus(Status::checking());
    setConnectError(std::nullopt);
    const std::uint64_t generation = connectionGeneration_;
    buildDirectory(keys_, tokenSource(), [this, generation, done = std::move(done)](DirectoryResult result) {
        // The connection changed meanwhile; whatever changed it set the status and the
        // directory anew.
        if (generation != connectionGeneration_) {
            if (done) done();
            return;
        }
        if (result.directory) {
            setDirectory(withNameHints(std::move(*result.directory)));
            setStatus(Status::idle());
            recheckSignIn();
        } else {
            recheckSignIn();
            const std::string sentence = message(result.error);
            setStatus(Status::failed(sentence));
            setConnectError(ErrorNote{sentence, details(result.error)});
        }
        bumpRevision();
        if (done) done();
    });
}

void RevenueCatModel::recheckSignIn() {
    if (!signedIn_ || !provider_ || provider_->isSignedIn()) return;
    setSignedIn(false);
    setSignInExpired(true);
}

// ----- The mapping -----

RevenueCatChoice RevenueCatModel::choice(const std::string& adamId) const {
    auto stored = choices_.find(adamId);
    if (stored == choices_.end()) return RevenueCatChoice::automatic();
    return RevenueCatChoice::fromStored(stored->second);
}

void RevenueCatModel::setChoice(const RevenueCatChoice& choice, const std::string& adamId) {
    std::map<std::string, std::string> choices = choices_;
    if (const std::optional<std::string> stored = choice.stored())
        choices.insert_or_assign(adamId, *stored);
    else
        choices.erase(adamId);
    setChoices(std::move(choices));
    writeChoices();
    bumpRevision();
}

void RevenueCatModel::writeChoices() {
    Json object = Json::object();
    for (const auto& [id, stored] : choices_) object[id] = stored;
    deps_.defaults->set(mappingKey, object);
}

// ----- Texts -----

std::string RevenueCatModel::message(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RevenueCatOAuthError& oauth) {
        switch (oauth.kind()) {
            case RevenueCatOAuthError::Kind::server: return "RevenueCat refused the sign-in. Try again in a moment.";
            case RevenueCatOAuthError::Kind::decoding:
                return "RevenueCat sent an answer Vantiro could not read. Try again.";
            case RevenueCatOAuthError::Kind::cancelled: return "Sign-in was cancelled.";
            case RevenueCatOAuthError::Kind::accessDenied:
                return "RevenueCat did not give Vantiro access. Try again and choose Authorize.";
            case RevenueCatOAuthError::Kind::signedOut: return "RevenueCat sign-in expired. Sign in again.";
            case RevenueCatOAuthError::Kind::invalidCallback:
            case RevenueCatOAuthError::Kind::stateMismatch:
                return "The RevenueCat sign-in did not finish properly. Try again.";
        }
    } catch (const RevenueCatError& revenueCat) {
        // Such a description may carry outside text (a bundle id); it joins the sentences
        // styled with their own bold escaped, so it shows as typed.
        if (revenueCat.kind() != RevenueCatError::Kind::unauthorized) {
            return escapeInlineMarkdown(revenueCat.description());
        }
        if (revenueCat.status() == 403)
            return "This key is missing a permission. In RevenueCat, edit the key and set **Charts metrics** and "
                   "**Project configuration** to **Read**.";
        if (revenueCat.status() == 401)
            return std::string(
                       "RevenueCat didn't accept this key. Copy it again from **Developer API keys** (it "
                       "starts with ") +
                   RevenueCatConfig::developerKeyPrefix + ").";
        return "RevenueCat refused this key or sign-in. Check it is a developer key with access to your projects "
               "(Charts metrics: Read, Project configuration: Read), or sign in again.";
    } catch (const TransportError&) {
        return "Could not reach RevenueCat. Check your internet connection.";
    } catch (...) {}
    return "Something went wrong talking to RevenueCat. Try again in a moment.";
}

std::string RevenueCatModel::details(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RevenueCatError& revenueCat) {
        return revenueCat.technicalDetails();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {}
    return {};
}

}  // namespace zentor
