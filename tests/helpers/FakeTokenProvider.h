#pragma once

#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/NumberText.h"

#include <mutex>
#include <optional>
#include <string>

namespace zentor::test {

// Hands out "token-1", then "token-2" after the first invalidate(), and so on, and counts
// the calls. With failWith set, accessToken() throws an Error with that text instead.
class FakeTokenProvider : public AccessTokenProviding {
public:
    std::string accessToken(std::stop_token = {}) override {
        std::lock_guard lock(mutex_);
        ++tokenCalls_;
        if (failure_) throw Error(*failure_);
        return "token-" + formatInt(generation_);
    }

    void invalidate() override {
        std::lock_guard lock(mutex_);
        ++invalidations_;
        ++generation_;
    }

    void failWith(std::optional<std::string> description) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(description);
    }

    int tokenCalls() const {
        std::lock_guard lock(mutex_);
        return tokenCalls_;
    }
    int invalidations() const {
        std::lock_guard lock(mutex_);
        return invalidations_;
    }

private:
    mutable std::mutex mutex_;
    int generation_ = 1;
    int tokenCalls_ = 0;
    int invalidations_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace zentor::test
