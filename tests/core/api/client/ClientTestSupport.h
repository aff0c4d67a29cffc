#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "helpers/FakeTokenProvider.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zentor::test {

inline constexpr const char* testBaseURL = "https://ads.example.test/v1";

// A client over a scripted transport, a counting token provider and a recording sleeper,
// acting on ad account 42.
class ClientTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<FakeTokenProvider> tokens = std::make_shared<FakeTokenProvider>();
    RecordingSleeper sleeper;
    AdsAPIClient client{transport, tokens, 42, testBaseURL, sleeper.sleeper()};

    std::vector<nlohmann::json> sentBodies() const {
        std::vector<nlohmann::json> bodies;
        for (const auto& request : transport->requests()) bodies.push_back(ScriptedTransport::bodyJSON(request));
        return bodies;
    }

    std::vector<std::string> sentURLs() const {
        std::vector<std::string> urls;
        for (const auto& request : transport->requests()) urls.push_back(request.url);
        return urls;
    }
};

// Runs `call` and returns the AdsAPIError it throws; fails the test when it throws nothing
// or something else.
template <typename Call>
AdsAPIError expectAdsAPIError(Call call) {
    try {
        call();
    } catch (const AdsAPIError& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "expected AdsAPIError, got: " << other.what();
        return AdsAPIError::decoding("unexpected error");
    }
    ADD_FAILURE() << "expected AdsAPIError, nothing was thrown";
    return AdsAPIError::decoding("nothing thrown");
}

}  // namespace zentor::test
