// The operations that change the RevenueCat connection at the user's request: signing in,
// connecting a key, removing the keys and disconnecting.
#include "Zentor/revenuecat/model/RevenueCatAccess.h"

#include "Zentor/revenuecat/model/RevenueCatAccessWork.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatErrorText.h"
#include "Zentor/revenuecat/model/RevenueCatProviderGate.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"
#include "ZentorCore/revenuecat/RevenueCatTokenProvider.h"

#include <algorithm>

namespace zentor {

namespace {

// Runs `work`, which may throw, and hands what it threw (or nothing) on.
template <typename Work>
auto capturing(Work work) {
    // The return type is spelled out because the two returns differ in type, exception_ptr and
    // nullptr_t, which deduction would reject. `mutable` lets the wrapped work change what it
    // captured.
    return [work = std::move(work)]() mutable -> std::exception_ptr {
        try {
            work();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    };
}

}  // namespace

// The returned optional is never empty, so callers can hand it straight to a ProblemDone, where an
// empty one means success.
std::optional<std::string> RevenueCatAccess::noteProblem(const std::exception_ptr& error) {
    const std::string sentence = revenueCatErrorMessage(error);
    setConnectError(ErrorNote{sentence, revenueCatErrorDetails(error)});
    return sentence;
}

std::optional<std::string> RevenueCatAccess::noteText(std::string sentence) {
    setConnectError(ErrorNote{sentence, std::nullopt});
    return sentence;
}

void RevenueCatAccess::signIn(ProblemDone done) {
    const std::string clientId = clientID();
    // Ends before signingIn is set, so observers see no sign-in start, and `done` runs before this
    // call returns.
    if (clientId.empty()) {
        const auto problem = noteText("Sign in with RevenueCat is coming soon.");
        if (done) done(problem);
        return;
    }
    setSigningIn(true);
    setConnectError(std::nullopt);
    // The runner is shared and may come from the dependencies, so it can outlive this object. The
    // guarded pointer turns an outcome that arrives afterwards into nothing, and `done` is then
    // not called.
    QPointer<RevenueCatAccess> guard(this);
    signInRunner_->run(clientId, deps_.transport,
                       [guard, done = std::move(done)](RevenueCatSignInOutcome outcome) mutable {
                           if (guard) guard->afterSignIn(std::move(outcome), std::move(done));
                       });
}

// Each attempt that reached the runner ends here. The flag falls before `done` runs, so the
// callback already sees signingIn() as false and may start another attempt.
void RevenueCatAccess::finishSignIn(const std::optional<std::string>& problem, const ProblemDone& done) {
    setSigningIn(false);
    if (done) done(problem);
}

// Takes the outcome through three stages: save the tokens on a worker, switch to the new provider
// on the main thread, then reload the directory. The attempt counts as running until the last
// stage ends.
void RevenueCatAccess::afterSignIn(RevenueCatSignInOutcome outcome, ProblemDone done) {
    if (outcome.error || !outcome.tokens) {
        // A cancelled attempt was the user's (or a newer attempt's) doing: no note.
        if (RevenueCatOAuthError::is(outcome.error, RevenueCatOAuthError::Kind::cancelled))
            return finishSignIn(std::nullopt, done);
        return finishSignIn(noteProblem(outcome.error), done);
    }
    std::shared_ptr<RevenueCatProviderGate> gate;
    // Made without tokens; setTokens() then supplies them on the worker, where the keyring write
    // may block or throw. The provider in use stays installed until that has worked, so a failed
    // save leaves an earlier sign-in as it was.
    std::shared_ptr<RevenueCatTokenProvider> provider = makeProvider(std::nullopt, gate);
    runInBackground(capturing([provider, tokens = *outcome.tokens] { provider->setTokens(tokens); }),
                    [this, provider, gate, done = std::move(done)](std::exception_ptr error) {
                        if (error) {
                            // The tokens never reached the keyring: this provider is dropped.
                            gate->drop();
                            return finishSignIn(noteProblem(error), done);
                        }
                        // The provider goes in before signedIn is announced, and the old directory
                        // goes out because it was built without this sign-in. changeConnection()
                        // has to precede reload(), which remembers the new number; the other way
                        // round its result would be thrown away.
                        replaceProvider(provider, gate);
                        setSignedIn(true);
                        setSignInExpired(false);
                        catalog_.setDirectory(std::nullopt);
                        changeConnection();
                        reload([this, done] {
                            // reload() has already set connectError, so the sentence is only
                            // passed on.
                            if (status_.kind == Status::Kind::failed) return finishSignIn(status_.text, done);
                            const std::optional<RevenueCatDirectory>& directory = catalog_.directory();
                            // The build worked but reached nothing. The user gets a note, while
                            // the new sign-in stays in force.
                            if (directory && directory->projectCount() == 0) {
                                return finishSignIn(noteText("RevenueCat sign-in worked but Vantiro can't see any "
                                                             "project. Sign in again and choose All projects."),
                                                    done);
                            }
                            finishSignIn(std::nullopt, done);
                        });
                    });
}

// Builds a directory from the pasted key alone, saves the key list, then stores a directory for
// the whole connection. A failure in the first two steps leaves the saved keys and the catalog as
// they were.
void RevenueCatAccess::connect(const std::string& pasted, bool adding, ProblemDone done) {
    const std::string key(trimmedSpaceAndLineBreaks(pasted));
    if (key.empty()) {
        const auto problem = noteText("Paste the key first.");
        if (done) done(problem);
        return;
    }
    setStatus(Status::checking());
    setConnectError(std::nullopt);
    // When not adding, the pasted key replaces all the saved ones.
    std::vector<std::string> kept{key};
    if (adding) {
        kept.insert(kept.end(), keys_.begin(), keys_.end());
        // std::unique removes only neighbouring duplicates, hence the sort. Pasting "b" with "b"
        // and "c" saved gives b, b, c and then b, c.
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    }
    // A key check ends idle whatever it found; it never shows as a failed reload.
    auto finish = [this](const std::optional<std::string>& problem, const ProblemDone& done) {
        // Touches only the status set by this check; one that another operation has set meanwhile
        // stays.
        if (status_.kind == Status::Kind::checking) setStatus(Status::idle());
        if (done) done(problem);
    };
    // Neither the sign-in nor the other keys take part, so their projects cannot hide that this
    // key fails or sees none.
    buildDirectory({key}, std::nullopt, [this, kept, adding, finish, done = std::move(done)](DirectoryResult test) {
        if (!test.directory) return finish(noteProblem(test.error), done);
        if (test.directory->projectCount() == 0) {
            return finish(noteText("RevenueCat accepted this key but it can't see any project. Edit the key and "
                                   "choose **All projects**."),
                          done);
        }
        // The keyring is written before keys_ changes, so the keys in memory never run ahead of a
        // failed save.
        runInBackground(
            capturing([store = deps_.keyStore, kept] { store.save(kept); }),
            [this, kept, adding, finish, done, checked = std::move(*test.directory)](std::exception_ptr error) {
                if (error) return finish(noteProblem(error), done);
                setKeys(kept);
                changeConnection();
                // Without a sign-in and other keys, the check's directory is the whole one.
                if (!adding && !signedIn_) {
                    catalog_.storeBuilt(checked);
                    catalog_.bumpRevision();
                    return finish(std::nullopt, done);
                }
                // Read after changeConnection(), so this build is dropped only for a later change
                // and not for the one just made.
                const std::uint64_t generation = connectionGeneration_;
                buildDirectory(kept, tokenSource(), [this, generation, checked, finish, done](DirectoryResult full) {
                    // If the full build fails, the check's directory is stored instead; it covers
                    // just what the pasted key reaches. The key is saved by then, so `finish`
                    // reports no problem either way.
                    if (generation == connectionGeneration_)
                        catalog_.storeBuilt(full.directory ? std::move(*full.directory) : checked);
                    catalog_.bumpRevision();
                    finish(std::nullopt, done);
                });
            });
    });
}

void RevenueCatAccess::removeKey(ProblemDone done) {
    runInBackground(capturing([store = deps_.keyStore] { store.remove(); }),
                    [this, done = std::move(done)](std::exception_ptr error) {
                        // The key is only forgotten once the keyring no longer holds it.
                        if (error) {
                            const auto problem = noteProblem(error);
                            if (done) done(problem);
                            return;
                        }
                        setKeys({});
                        // Dropped even while signed in, since it may hold projects only the keys
                        // reached. The next loadDirectory() builds from the sign-in alone.
                        catalog_.setDirectory(std::nullopt);
                        setStatus(Status::idle());
                        setConnectError(std::nullopt);
                        changeConnection();
                        catalog_.bumpRevision();
                        if (done) done(std::nullopt);
                    });
}

void RevenueCatAccess::disconnect(ProblemDone done) {
    // The tokens item goes first; while it is being deleted no refresh may write it again.
    runInBackground(
        [store = deps_.oauthStore, gate = providerGate_, provider = provider_]() -> std::exception_ptr {
            if (gate) gate->hold();
            try {
                store.remove();
            } catch (...) {
                // The tokens are still in use after a failed delete, so the provider must be able
                // to save refreshed ones again.
                if (gate) gate->release();
                return std::current_exception();
            }
            if (gate) gate->drop();
            // Its save is shut, so signing out only forgets the tokens in memory.
            if (provider) provider->signOut();
            return nullptr;
        },
        [this, done = std::move(done)](std::exception_ptr error) {
            // Still signed in, mapping kept: "Disconnect…" can be tried again.
            if (error) {
                const auto problem = noteProblem(error);
                if (done) done(problem);
                return;
            }
            replaceProvider(nullptr, nullptr);
            setSignedIn(false);
            setSignInExpired(false);
            catalog_.forgetMapping();
            // The keys remain, so a later loadDirectory() can build a new directory from them
            // without the sign-in.
            catalog_.setDirectory(std::nullopt);
            setStatus(Status::idle());
            changeConnection();
            catalog_.bumpRevision();
            if (done) done(std::nullopt);
        });
}

}  // namespace zentor
