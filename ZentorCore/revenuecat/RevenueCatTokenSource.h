#pragma once

#include <functional>
#include <stop_token>
#include <string>

namespace zentor {

// Where the bearer credential of a RevenueCat request comes from: an API key, or the
// sign-in's token provider. Two sources are equal when their ids are; the function is not
// compared.
struct RevenueCatTokenSource {
    using TokenFunction = std::function<std::string(std::stop_token)>;

    // The id of every sign-in source.
    static constexpr const char* oauthID = "oauth";

    std::string id;  // the API key itself, or oauthID
    TokenFunction token;

    // A source whose id and token are the key itself; it never fails.
    static RevenueCatTokenSource fixed(const std::string& apiKey) {
        return {apiKey, [apiKey](std::stop_token) { return apiKey; }};
    }

    friend bool operator==(const RevenueCatTokenSource& a, const RevenueCatTokenSource& b) { return a.id == b.id; }
};

}  // namespace zentor
