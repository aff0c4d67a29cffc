#include "SimTestSupport.h"
#include "ZentorCore/api/ClientSecretSigner.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/Crypto.h"

#include <nlohmann/json.hpp>

namespace zentor::test {
namespace {

class SimTokens : public SimFixture {
protected:
    void SetUp() override {
        sim::SimOptions options;
        options.seed = 1;
        options.publicKeyPEM = key_.publicKey().pem();
        options.teamId = "TEAM1";
        startSim(options);
    }

    Credentials credentials(const P256PrivateKey& key) const {
        return Credentials{"SEARCHADS.client-1", "TEAM1", "KEY1", key.pkcs8PEM(), std::nullopt};
    }
    std::string tokenURL() const { return sim_->baseUrl() + "/auth/oauth2/token"; }

    HTTPResponse askForToken(const std::string& form) {
        return transport_->send(
            HTTPRequest{tokenURL(),
                        "POST",
                        {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}},
                        toBytes(form)});
    }

    // A client secret built by hand, for claims the signer never writes.
    std::string handMadeSecret(const Json& header, const Json& claims, const P256PrivateKey& key) const {
        std::string input = base64urlEncode(toBytes(header.dump())) + "." + base64urlEncode(toBytes(claims.dump()));
        return input + "." + base64urlEncode(key.sign(input));
    }

    static std::int64_t nowSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    P256PrivateKey key_ = P256PrivateKey::generate();
};

TEST_F(SimTokens, AGoodClientSecretGetsATokenThatOpensTheAPI) {
    auto provider = std::make_shared<TokenProvider>(credentials(key_), *transport_, tokenURL());
    AdsAPIClient api(transport_, provider, std::nullopt, sim_->baseUrl() + "/v1", sleeper_.sleeper());
    EXPECT_EQ(api.me().userId, sim_->account().userId);

    auto answer = askForToken("grant_type=client_credentials&client_id=SEARCHADS.client-1&client_secret=" +
                              ClientSecretSigner(credentials(key_)).makeClientSecret(systemClock()(), 86400) +
                              "&scope=searchadsorg");
    ASSERT_EQ(answer.status, 200);
    Json json = parseJSON(answer.body);
    EXPECT_EQ(json["token_type"], "Bearer");
    EXPECT_EQ(json["expires_in"], 3600);
    EXPECT_EQ(get("/v1/me", json["access_token"].get<std::string>()).status, 200);
}

TEST_F(SimTokens, BadRequestsAndBadSecretsAreRefusedAsAppleDoes) {
    const std::string good = ClientSecretSigner(credentials(key_)).makeClientSecret(systemClock()(), 86400);
    const std::string otherKey =
        ClientSecretSigner(credentials(P256PrivateKey::generate())).makeClientSecret(systemClock()(), 86400);
    const std::string expired =
        ClientSecretSigner(credentials(key_)).makeClientSecret(systemClock()() - std::chrono::hours(72), 86400);
    const std::int64_t now = nowSeconds();
    const Json header{{"alg", "ES256"}, {"kid", "KEY1"}};
    auto claims = [&](std::string aud, std::string iss) {
        return Json{{"aud", aud}, {"exp", now + 3600}, {"iat", now}, {"iss", iss}, {"sub", "SEARCHADS.client-1"}};
    };
    const std::string wrongAudience = handMadeSecret(header, claims("https://example.com", "TEAM1"), key_);
    const std::string wrongTeam = handMadeSecret(header, claims("https://appleid.apple.com", "TEAM2"), key_);
    const std::string wrongAlgorithm =
        handMadeSecret(Json{{"alg", "HS256"}, {"kid", "KEY1"}}, claims("https://appleid.apple.com", "TEAM1"), key_);
    const std::string handMadeGood = handMadeSecret(header, claims("https://appleid.apple.com", "TEAM1"), key_);

    struct Case {
        std::string name;
        std::string form;
        int status;
        std::string error;
    };
    auto form = [](const std::string& clientId, const std::string& secret) {
        return "grant_type=client_credentials&client_id=" + clientId + "&client_secret=" + secret +
               "&scope=searchadsorg";
    };
    for (const Case& c : std::vector<Case>{
             {"hand-made good secret", form("SEARCHADS.client-1", handMadeGood), 200, ""},
             {"signed by another key", form("SEARCHADS.client-1", otherKey), 400, "invalid_client"},
             {"sub differs from client_id", form("SEARCHADS.client-2", good), 400, "invalid_client"},
             {"expired", form("SEARCHADS.client-1", expired), 400, "invalid_client"},
             {"wrong audience", form("SEARCHADS.client-1", wrongAudience), 400, "invalid_client"},
             {"wrong team", form("SEARCHADS.client-1", wrongTeam), 400, "invalid_client"},
             {"wrong algorithm", form("SEARCHADS.client-1", wrongAlgorithm), 400, "invalid_client"},
             {"not a JWT", form("SEARCHADS.client-1", "abc"), 400, "invalid_client"},
             {"no secret", "grant_type=client_credentials&client_id=SEARCHADS.client-1", 400, "invalid_request"},
             {"other grant", "grant_type=password&client_id=SEARCHADS.client-1&client_secret=" + good, 400,
              "unsupported_grant_type"},
         }) {
        SCOPED_TRACE(c.name);
        auto answer = askForToken(c.form);
        EXPECT_EQ(answer.status, c.status);
        Json json = parseJSON(answer.body);
        if (c.status == 200) {
            EXPECT_TRUE(json.contains("access_token"));
        } else {
            EXPECT_EQ(json["error"], c.error);
        }
    }

    // The live provider turns the refusal into its token error.
    TokenProvider provider(credentials(P256PrivateKey::generate()), *transport_, tokenURL());
    try {
        provider.accessToken();
        ADD_FAILURE() << "a secret of another key was accepted";
    } catch (const AdsAPIError& error) {
        EXPECT_EQ(error.statusCode(), 400);
        EXPECT_EQ(error.code(), "TOKEN_REQUEST_FAILED");
    }
}

TEST_F(SimTokens, RevokedTokensAreRefusedAndTheClientRenewsOnce) {
    auto provider = std::make_shared<TokenProvider>(credentials(key_), *transport_, tokenURL());
    AdsAPIClient api(transport_, provider, std::nullopt, sim_->baseUrl() + "/v1", sleeper_.sleeper());
    const std::string before = provider->accessToken();
    EXPECT_EQ(get("/v1/me", before).status, 200);
    sim_->tokens().revokeIssued();
    EXPECT_EQ(get("/v1/me", before).status, 401);
    // The pipeline meets the 401, renews the token and succeeds.
    EXPECT_EQ(api.me().userId, sim_->account().userId);
    EXPECT_NE(provider->accessToken(), before);
}

TEST(SimTokenStore, IssuedTokensLastTheirLifetimeAndFixedOnesSurviveRevocation) {
    sim::TokenStore store({"fixed"}, 60);
    const TimePoint start = simDay(2026, 3, 1);
    const std::string token = store.issue(start);
    const std::string other = store.issue(start);
    EXPECT_NE(token, other);
    EXPECT_TRUE(store.accepts(token, start + std::chrono::seconds(59)));
    EXPECT_FALSE(store.accepts(token, start + std::chrono::seconds(60)));
    EXPECT_FALSE(store.accepts("unknown", start));
    store.revokeIssued();
    EXPECT_FALSE(store.accepts(other, start));
    EXPECT_TRUE(store.accepts("fixed", start + std::chrono::hours(1000)));
}

}  // namespace
}  // namespace zentor::test
