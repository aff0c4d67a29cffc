/*
 * Serves access tokens from memory and replaces them through the refresh grant when they are close
 * to expiry. The first caller to find them stale registers a shared Refresh record and sends the
 * request on its own thread, while later callers wait on that record until finish() marks it done.
 * A generation number taken before the request is compared again before the result is saved and
 * before it is stored, so that a sign-out or new tokens win over it. One mutex guards the state in
 * memory and a second one the saves.
 */
#include "ZentorCore/revenuecat/RevenueCatTokenProvider.h"

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/revenuecat/RevenueCatOAuth.h"
#include "ZentorCore/revenuecat/RevenueCatOAuthError.h"

namespace zentor {

namespace {

bool isSignedOutError(const std::exception_ptr& error) {
    return RevenueCatOAuthError::is(error, RevenueCatOAuthError::Kind::signedOut);
}

}  // namespace

std::shared_ptr<RevenueCatTokenProvider> RevenueCatTokenProvider::make(std::string clientId,
                                                                       std::optional<OAuthTokens> tokens,
                                                                       std::shared_ptr<HTTPTransport> transport,
                                                                       std::string tokenURL, Clock now,
                                                                       SaveCallback save) {
    return std::make_shared<RevenueCatTokenProvider>(std::move(clientId), std::move(tokens), std::move(transport),
                                                     std::move(tokenURL), std::move(now), std::move(save));
}

RevenueCatTokenProvider::RevenueCatTokenProvider(std::string clientId, std::optional<OAuthTokens> tokens,
                                                 std::shared_ptr<HTTPTransport> transport, std::string tokenURL,
                                                 Clock now, SaveCallback save)
    : clientId_(std::move(clientId)),
      transport_(std::move(transport)),
      tokenURL_(std::move(tokenURL)),
      now_(std::move(now)),
      save_(std::move(save)),
      tokens_(std::move(tokens)) {}

bool RevenueCatTokenProvider::isSignedIn() const {
    std::lock_guard lock(mutex_);
    return tokens_.has_value();
}

RevenueCatTokenSource RevenueCatTokenProvider::source() {
    // Needs the provider to be owned by a shared_ptr, as make() arranges; otherwise this throws
    // std::bad_weak_ptr.
    auto self = shared_from_this();
    return {RevenueCatTokenSource::oauthID, [self](std::stop_token stop) { return self->validAccessToken(stop); }};
}

std::string RevenueCatTokenProvider::validAccessToken(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    if (!tokens_) throw RevenueCatOAuthError::signedOut();
    const double left = std::chrono::duration<double>(tokens_->expiresAt - now_()).count();
    // With 121 seconds left the stored token is returned; with exactly 120 it is refreshed first.
    if (left > leewaySeconds) return tokens_->accessToken;

    // The copy keeps the record alive during the wait, because setTokens(), signOut() or finish()
    // may reset refresh_ meanwhile.
    if (auto running = refresh_) {
        if (!finished_.wait(lock, stop, [&] { return running->done; })) throw CancelledError();
        return resultOf(*running);
    }

    auto refresh = std::make_shared<Refresh>();
    // Registered before the lock is released, so that a caller arriving during the request joins
    // it instead of sending a second one.
    refresh_ = refresh;
    const OAuthTokens old = *tokens_;
    const std::uint64_t generation = generation_;
    lock.unlock();
    // The caller that found the tokens stale sends the request itself, without its stop
    // token: the refresh serves every caller and is not cancelled with one of them.
    performRefresh(old, generation, refresh);
    lock.lock();
    // Each return path of performRefresh() completes the record, with the current answer if the
    // generation has moved on, so there is nothing to wait for here.
    return resultOf(*refresh);
}

void RevenueCatTokenProvider::setTokens(const OAuthTokens& tokens) {
    {
        std::lock_guard lock(mutex_);
        tokens_ = tokens;
        ++generation_;
        refresh_.reset();  // later callers must not join a refresh of the old tokens
    }
    std::lock_guard saveLock(saveMutex_);
    save_(tokens);
}

void RevenueCatTokenProvider::signOut() {
    {
        std::lock_guard lock(mutex_);
        tokens_.reset();
        ++generation_;
        refresh_.reset();
    }
    std::lock_guard saveLock(saveMutex_);
    try {
        save_(std::nullopt);
    } catch (...) {
        // Signed out in memory whatever the keychain says.
    }
}

void RevenueCatTokenProvider::performRefresh(const OAuthTokens& old, std::uint64_t generation,
                                             const std::shared_ptr<Refresh>& refresh) {
    // Read before the request goes out, so the time passed to readTokenAnswer() does not include
    // the wait for the answer.
    const TimePoint base = now_();
    std::optional<OAuthTokens> fresh;
    std::exception_ptr error;
    try {
        const auto response = transport_->send(RevenueCatOAuth::refreshRequest(old.refreshToken, clientId_, tokenURL_));
        fresh = RevenueCatOAuth::readTokenAnswer(response, base, old.refreshToken);
    } catch (...) {
        error = std::current_exception();
    }

    // Held to the end of the function, with mutex_ taken inside it. setTokens() and signOut() let
    // go of mutex_ before they lock saveMutex_; holding both in the opposite order could deadlock.
    // For the same reason save_ must not call either of them, as the mutex is not recursive.
    std::lock_guard saveLock(saveMutex_);
    if (!isGeneration(generation)) return finishWithCurrent(refresh);

    if (fresh) {
        try {
            save_(fresh);
        } catch (...) {
            error = std::current_exception();
        }
        if (!error) {
            bool stored = false;
            {
                std::lock_guard lock(mutex_);
                // Checked again because mutex_ is free during the save, so a sign-out can change
                // the generation in between.
                if (generation_ == generation) {
                    tokens_ = fresh;
                    stored = true;
                }
            }
            // Signed out or replaced during the save: their own save runs after this one.
            if (!stored) return finishWithCurrent(refresh);
            return finish(refresh, fresh->accessToken, nullptr);
        }
    }

    // Only a signedOut error drops the tokens. After another error, such as a failed connection,
    // they stay and the next caller starts a new refresh.
    if (isSignedOutError(error)) {
        bool current = false;
        {
            std::lock_guard lock(mutex_);
            if (generation_ == generation) {
                tokens_.reset();
                ++generation_;
                current = true;
            }
        }
        if (!current) return finishWithCurrent(refresh);
        try {
            save_(std::nullopt);
        } catch (...) {
            // The tokens are forgotten in memory; a failed deletion changes nothing here.
        }
    }
    finish(refresh, std::nullopt, error);
}

bool RevenueCatTokenProvider::isGeneration(std::uint64_t generation) const {
    std::lock_guard lock(mutex_);
    return generation_ == generation;
}

void RevenueCatTokenProvider::finish(const std::shared_ptr<Refresh>& refresh, std::optional<std::string> accessToken,
                                     std::exception_ptr error) {
    {
        std::lock_guard lock(mutex_);
        refresh->accessToken = std::move(accessToken);
        refresh->error = std::move(error);
        refresh->done = true;
        // After setTokens() a newer refresh may already be registered here; clearing it would let
        // another caller start a duplicate request.
        if (refresh_ == refresh) refresh_.reset();
    }
    finished_.notify_all();
}

void RevenueCatTokenProvider::finishWithCurrent(const std::shared_ptr<Refresh>& refresh) {
    std::optional<std::string> current;
    {
        std::lock_guard lock(mutex_);
        // Handed on without a look at its expiry, so the leeway is not checked on this path.
        if (tokens_) current = tokens_->accessToken;
    }
    if (current)
        finish(refresh, std::move(current), nullptr);
    else
        finish(refresh, std::nullopt, std::make_exception_ptr(RevenueCatOAuthError::signedOut()));
}

std::string RevenueCatTokenProvider::resultOf(const Refresh& refresh) const {
    if (refresh.error) std::rethrow_exception(refresh.error);
    // Requires a finished record: finish() is given either an error or a token, so without an
    // error the token is present.
    return *refresh.accessToken;
}

}  // namespace zentor
