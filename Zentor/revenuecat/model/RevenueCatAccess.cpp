// The connection's state, the reading of the saved keys and sign-in, and the directory builds.
// The operations that change the connection are in RevenueCatAccess_Actions.cpp.
#include "Zentor/revenuecat/model/RevenueCatAccess.h"

#include <QThreadPool>

#include "Zentor/foundation/AssignIfChanged.h"
#include "Zentor/foundation/GivenOrOwnPool.h"
#include "Zentor/revenuecat/model/RevenueCatAccessWork.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatErrorText.h"
#include "Zentor/revenuecat/model/RevenueCatProviderGate.h"
#include "Zentor/revenuecat/model/RevenueCatSignIn.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/revenuecat/RevenueCatConfig.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatTokenProvider.h"

namespace zentor {

namespace {

// Keychain reads and directory builds, one or two at a time; a few threads are plenty.
constexpr int ownPoolThreads = 2;

// What one reading of the two keyring items found.
struct SavedReading {
    enum class Outcome { found, locked, failed };
    Outcome keysOutcome = Outcome::found;
    std::vector<std::string> keys;
    // The defaults differ on purpose. An absent keys item leaves `found` with an empty list, which
    // loadSaved() applies as "no keys"; an absent or undecodable tokens item leaves `failed`,
    // which loadSaved() ignores, so no sign-in starts.
    Outcome tokensOutcome = Outcome::failed;
    std::optional<OAuthTokens> tokens;
    bool noService = false;  // "locked" because no Secret Service answered at all
};

// Runs on a worker thread and touches only its arguments. The two items are read in separate try
// blocks, so a locked or failing keys item does not stop the tokens from being read, and the other
// way round. The inner try blocks keep a decoding error apart from a keyring error.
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
        // Kept apart from `failed` because the keys may still be there: loadSaved() leaves the
        // keys in memory alone and allows another reading.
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
        // Or-ed so that the second item cannot erase what the first one found: keys with
        // notAvailable and tokens merely locked still give true.
        reading.noService = reading.noService || error.status == KeychainStatus::notAvailable;
    } catch (const std::exception&) {
        reading.tokensOutcome = SavedReading::Outcome::failed;
    }
    return reading;
}

}  // namespace

RevenueCatAccess::RevenueCatAccess(RevenueCatModelDependencies dependencies, RevenueCatCatalog& catalog,
                                   QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), catalog_(catalog) {
    // Must come before the settings below are filled, since they copy the address; makeProvider()
    // later uses the same one.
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
}

// The order matters: the stop request goes out first so that running builds can end early, and
// only then does the destructor block on its own pool. A pool handed in through the dependencies
// belongs to someone else and is not waited for.
RevenueCatAccess::~RevenueCatAccess() {
    stop();
    // Other holders of the provider may keep it alive longer than this object; with its gate
    // dropped it can no longer write tokens.
    if (providerGate_) providerGate_->drop();
    if (ownPool_) ownPool_->waitForDone();
}

// A stop source cannot be reset, and lifetime_ is never replaced, so this is final: work begun
// later gets a token that is already stopped.
void RevenueCatAccess::stop() { lifetime_.request_stop(); }

// ----- Setters -----

void RevenueCatAccess::setKeys(std::vector<std::string> keys) {
    if (assignIfChanged(keys_, std::move(keys))) emit keysChanged();
}

void RevenueCatAccess::setStatus(Status status) {
    if (assignIfChanged(status_, std::move(status))) emit statusChanged();
}

void RevenueCatAccess::setConnectError(std::optional<ErrorNote> note) {
    if (assignIfChanged(connectError_, std::move(note))) emit connectErrorChanged();
}

void RevenueCatAccess::setLoaded(bool loaded) {
    if (assignIfChanged(loaded_, loaded)) emit loadedChanged(loaded);
}

void RevenueCatAccess::setKeysLoaded(bool loaded) {
    if (assignIfChanged(keysLoaded_, loaded)) emit keysLoadedChanged(loaded);
}

void RevenueCatAccess::setKeychainLocked(bool locked) {
    if (assignIfChanged(keychainLocked_, locked)) emit keychainLockedChanged(locked);
}

void RevenueCatAccess::setSignedIn(bool signedIn) {
    if (assignIfChanged(signedIn_, signedIn)) emit signedInChanged(signedIn);
}

void RevenueCatAccess::setSignInExpired(bool expired) {
    if (assignIfChanged(signInExpired_, expired)) emit signInExpiredChanged(expired);
}

void RevenueCatAccess::setSigningIn(bool signingIn) {
    if (assignIfChanged(signingIn_, signingIn)) emit signingInChanged(signingIn);
}

// Builds remember the number they started with and compare it when they end. If a build starts at
// 3 and a saved key raises the number to 4, the build's result is not stored. A build meant to
// count for the new connection must therefore start after this call.
void RevenueCatAccess::changeConnection() { ++connectionGeneration_; }

// ----- Reading the saved connection -----

std::optional<RevenueCatTokenSource> RevenueCatAccess::tokenSource() const {
    // Both are checked because they can disagree: after an expired sign-in recheckSignIn() clears
    // signedIn_ but leaves provider_ in place.
    if (!signedIn_ || !provider_) return std::nullopt;
    return provider_->source();
}

std::string RevenueCatAccess::clientID() const { return deps_.oauthStore.clientID(); }

std::shared_ptr<RevenueCatTokenProvider> RevenueCatAccess::makeProvider(
    std::optional<OAuthTokens> tokens, std::shared_ptr<RevenueCatProviderGate>& gate) const {
    // Each provider gets a gate of its own, so shutting one provider's saves leaves another's
    // open. The caller receives the gate too and must either install the pair with
    // replaceProvider() or drop the gate.
    gate = std::make_shared<RevenueCatProviderGate>();
    return RevenueCatTokenProvider::make(clientID(), std::move(tokens), deps_.transport, deps_.tokenURL, deps_.clock,
                                         RevenueCatProviderGate::saver(gate, deps_.oauthStore));
}

// Provider and gate must come from the same makeProvider() call, or both be null, as disconnect()
// passes them to clear the sign-in.
void RevenueCatAccess::replaceProvider(std::shared_ptr<RevenueCatTokenProvider> provider,
                                       std::shared_ptr<RevenueCatProviderGate> gate) {
    // The provider given up can save nothing more: a refresh it still runs cannot bring back
    // tokens the user removed or replaced.
    if (providerGate_ && providerGate_ != gate) providerGate_->drop();
    provider_ = std::move(provider);
    providerGate_ = std::move(gate);
}

void RevenueCatAccess::loadSaved(Done done) {
    if (loaded_) {
        if (done) done();
        return;
    }
    if (done) loadWaiters_.push_back(std::move(done));
    if (loading_) return;
    loading_ = true;
    setLoaded(true);
    // Cleared before each reading so that a keyring found locked again goes from false to true and
    // signals once more; left at true, the second locked result would be silent.
    setKeychainLocked(false);
    // The work captures copies of the stores and not `this`, so no member is touched off the main
    // thread.
    runInBackground(
        [keyStore = deps_.keyStore, oauthStore = deps_.oauthStore] { return readSaved(keyStore, oauthStore); },
        [this](SavedReading reading) {
            bool locked = false;
            // Only a locked item keeps the keys already in memory; a failed one empties them, just
            // as an absent item does.
            switch (reading.keysOutcome) {
                case SavedReading::Outcome::found: setKeys(std::move(reading.keys)); break;
                case SavedReading::Outcome::locked: locked = true; break;
                case SavedReading::Outcome::failed: setKeys({}); break;
            }
            if (reading.tokensOutcome == SavedReading::Outcome::found) {
                std::shared_ptr<RevenueCatProviderGate> gate;
                auto provider = makeProvider(reading.tokens, gate);
                // Installed before setSignedIn(true), so an observer of that signal already gets a
                // token source.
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
            // True after a locked reading as well, unlike loaded_: it tells that an attempt has
            // ended, not that keys were found.
            setKeysLoaded(true);
            loading_ = false;
            // The list is emptied before the first waiter runs. A waiter may call loadSaved()
            // again and add to the list, which would otherwise change the vector being walked;
            // loading_ is already false, so that call can start a new reading.
            for (Done& waiter : std::exchange(loadWaiters_, {})) waiter();
        });
}

// ----- The directory -----

void RevenueCatAccess::buildDirectory(std::vector<std::string> keys, std::optional<RevenueCatTokenSource> oauth,
                                      std::function<void(DirectoryResult)> apply) {
    // Everything the build needs is copied or moved into the work, so later changes of the keys or
    // the sign-in do not reach a build under way. The stop token lets stop() cancel it.
    runInBackground(
        [keys = std::move(keys), oauth = std::move(oauth), transport = deps_.transport, baseURL = deps_.baseURL,
         sleeper = deps_.sleeper, stop = lifetime_.get_token()] {
            DirectoryResult result;
            // An exception must not escape on the worker thread. It travels in the result instead,
            // so `apply` sees success and failure alike and exactly one of the two fields is set.
            try {
                result.directory = RevenueCatDirectory::build(keys, oauth, transport, baseURL, sleeper, stop);
            } catch (...) {
                result.error = std::current_exception();
            }
            return result;
        },
        std::move(apply));
}

// With a directory at hand, `done` runs before this call returns; otherwise it runs later from the
// build's completion. Callers must cope with both.
void RevenueCatAccess::loadDirectory(DirectoryDone done) {
    if (catalog_.directory()) {
        catalog_.followNameHints();
        if (done) done({catalog_.directory(), nullptr});
        return;
    }
    const std::uint64_t generation = connectionGeneration_;
    buildDirectory(keys_, tokenSource(), [this, generation, done = std::move(done)](DirectoryResult result) {
        // Built with credentials that have changed since: start over with the current ones.
        if (generation != connectionGeneration_) return loadDirectory(done);
        if (result.directory) catalog_.storeBuilt(std::move(*result.directory));
        // The build may have used the sign-in's tokens and found them no longer accepted, so the
        // check follows every current build, failed or not.
        recheckSignIn();
        if (!done) return;
        if (result.error) return done({std::nullopt, result.error});
        done({catalog_.directory(), nullptr});
    });
}

void RevenueCatAccess::reload(Done done) {
    // Nothing could be reached, so `done` runs at once and status, error and revision stay as they
    // are.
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
            catalog_.storeBuilt(std::move(*result.directory));
            setStatus(Status::idle());
            recheckSignIn();
        } else {
            // A failed rebuild leaves the catalog's previous directory, if there is one, in place;
            // only status and connectError tell of the failure.
            recheckSignIn();
            const std::string sentence = revenueCatErrorMessage(result.error);
            setStatus(Status::failed(sentence));
            setConnectError(ErrorNote{sentence, revenueCatErrorDetails(result.error)});
        }
        // Raised after a failure too, so observers of the revision hear that the reload has ended.
        catalog_.bumpRevision();
        if (done) done();
    });
}

// Only the flags change. The saved keys stay in use, and the next build runs without the sign-in
// because tokenSource() now gives nothing.
void RevenueCatAccess::recheckSignIn() {
    if (!signedIn_ || !provider_ || provider_->isSignedIn()) return;
    setSignedIn(false);
    setSignInExpired(true);
}

}  // namespace zentor
