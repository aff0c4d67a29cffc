#pragma once

#include <stop_token>
#include <string>

namespace zentor {

// The request pipeline's source of OAuth access tokens. accessToken() may block on the
// token endpoint and throws when no token can be had; invalidate() makes the next call
// obtain a fresh one (after a 401).
class AccessTokenProviding {
public:
    virtual ~AccessTokenProviding() = default;
    virtual std::string accessToken(std::stop_token stop = {}) = 0;
    virtual void invalidate() = 0;
};

}  // namespace zentor
