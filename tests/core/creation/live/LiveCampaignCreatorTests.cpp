/*
 * Checks how campaigns, ad groups and keywords are created over the ads API, without a network. A
 * test first queues answers on the ScriptedTransport, then calls the creator, whose AdsAPIClient
 * sends through that same transport, and at the end reads back the recorded requests. Queued
 * answers are used up in order and the fallback serves once none is left, so the order of the
 * queueing lines is part of each scenario. Requests add up within a test, so the expected counts
 * are running totals.
 */
#include "ZentorCore/creation/LiveCampaignCreator.h"
#include "ZentorCore/platform/Sleeper.h"
#include "helpers/FakeTokenProvider.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zentor {
namespace {

using test::ScriptedTransport;

constexpr const char* liveTooManyItems =
    R"({"error": {"code": "INVALID_REQUEST", "message": "Too many keywords in request"}})";

// Creates every item of a bulk create, with ids 1000 + correlation id.
HTTPResponse liveAcceptAll(const HTTPRequest& request) {
    const auto body = ScriptedTransport::bodyJSON(request);
    // Starting from an explicit array keeps the answer a JSON list even when the request holds no
    // items.
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : body["items"]) {
        items.push_back({{"correlationId", item["correlationId"]},
                         {"success", true},
                         {"result", {{"id", 1000 + item["correlationId"].get<int>()}}}});
    }
    return test::answer(200, nlohmann::json{{"result", items}}.dump());
}

// Holds a creator wired to a scripted transport. Members are initialised in the order they are
// declared, so transport, tokens and sleeper must stay above creator, whose initialiser uses them.
class LiveCreatorTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<test::FakeTokenProvider> tokens = std::make_shared<test::FakeTokenProvider>();
    RecordingSleeper sleeper;
    LiveCampaignCreator creator{AdsAPIClient(transport, tokens, 42, "https://ads.example.test/v1", sleeper.sleeper())};

    // Gives one size per recorded request in sending order. Refused requests count too, so a batch
    // that is split shows up first whole and then as its parts.
    std::vector<std::size_t> chunkSizes() const {
        std::vector<std::size_t> sizes;
        for (const auto& request : transport->requests())
            sizes.push_back(ScriptedTransport::bodyJSON(request)["items"].size());
        return sizes;
    }

    // The number in each text keeps the drafts distinct, and the empty last field leaves them
    // without a bid.
    static std::vector<KeywordDraft> manyKeywords(int count) {
        std::vector<KeywordDraft> drafts;
        for (int i = 0; i < count; ++i) drafts.push_back({"kw " + std::to_string(i), KeywordMatchType::exact, {}});
        return drafts;
    }
};

CampaignDraft liveCampaignDraft() {
    return CampaignDraft{"123", "Brand", {"US"}, Money("50.00", "USD"), CreationStatus::paused, {}, {}};
}

TEST_F(LiveCreatorTest, CampaignIsPostedOnceAndWarnsAboutAnotherStatus) {
    transport->respondJSON(200, R"({"result": {"id": 77, "name": "Brand", "status": "ENABLED"}})");
    const auto entity = creator.createCampaign(liveCampaignDraft(), ZonedCalendar{"UTC"}, TimePoint{});
    EXPECT_EQ(entity.id, 77);
    EXPECT_EQ(entity.warnings,
              std::vector<std::string>{
                  "The campaign was asked to be PAUSED but Apple reports it as ENABLED. Check it in Apple Ads."});
    ASSERT_EQ(transport->requestCount(), 1u);
    const auto request = transport->requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(request.url.ends_with("/campaigns"));
    EXPECT_EQ(ScriptedTransport::bodyJSON(request)["adAccountId"], 42);

    // The count moves from 1 to 2, so the lost request was tried once and not repeated. The
    // service may have acted on it before the connection dropped, and a second try could create
    // the campaign twice.
    transport->fail(TransportError::Kind::connectionLost, "Connection lost (56).");
    EXPECT_THROW(creator.createCampaign(liveCampaignDraft()), TransportError);
    EXPECT_EQ(transport->requestCount(), 2u);

    // A success status is not enough: without an id there is nothing to attach ad groups to, so
    // the answer is treated as undecodable.
    transport->respondJSON(200, R"({"result": {"name": "Brand"}})");
    try {
        creator.createCampaign(liveCampaignDraft());
        FAIL() << "an answer without an id was accepted";
    } catch (const AdsAPIError& error) {
        EXPECT_EQ(error.kind(), AdsAPIError::Kind::decoding);
    }
}

TEST_F(LiveCreatorTest, AdGroupStatusWarnings) {
    AdGroupDraft draft;
    draft.campaignId = 5;
    draft.name = "Main";
    draft.defaultBid = Money("1.00", "USD");
    transport->respondJSON(200, R"({"result": {"id": 8, "status": "paused"}})");
    EXPECT_TRUE(creator.createAdGroup(draft).warnings.empty());
    draft.status = CreationStatus::enabled;
    // Asked for enabled and told PAUSED, an ad group gives no warning, unlike the campaign above
    // that was asked to be paused and came back ENABLED.
    transport->respondJSON(200, R"({"result": {"id": 9, "status": "PAUSED"}})");
    EXPECT_TRUE(creator.createAdGroup(draft).warnings.empty());
    EXPECT_TRUE(ScriptedTransport::bodyJSON(transport->requests()[0])["automatedKeywordsOptIn"].is_boolean());
}

TEST_F(LiveCreatorTest, BadDraftsAndNoAccountSendNothing) {
    AdGroupDraft draft;
    draft.name = "Main";
    // A zero amount and a blank currency are separate problems. Together with the campaign id that
    // is never set they give three messages, which shows that checking goes on after the first
    // problem and keeps a fixed order.
    draft.defaultBid = Money("0", " ");
    try {
        creator.createAdGroup(draft);
        FAIL() << "a bad ad group draft was accepted";
    } catch (const CreationError& error) {
        EXPECT_EQ(error.problems(),
                  (std::vector<std::string>{"The ad group has no campaign.", "The default bid must be more than zero.",
                                            "The default bid has no currency."}));
    }
    EXPECT_THROW(creator.addKeywords(1, {{" ", KeywordMatchType::exact, {}}}), CreationError);

    // With no account a good draft fails with AdsAPIError but a nameless one with CreationError,
    // so the draft is checked before the account is needed.
    LiveCampaignCreator noAccount{creator.client().with(std::nullopt)};
    EXPECT_THROW(noAccount.createCampaign(liveCampaignDraft()), AdsAPIError);
    auto bad = liveCampaignDraft();
    bad.name = "";
    EXPECT_THROW(noAccount.createCampaign(bad), CreationError);
    EXPECT_EQ(transport->requestCount(), 0u);
    EXPECT_TRUE(creator.addKeywords(1, {}).empty());
    EXPECT_EQ(transport->requestCount(), 0u);
}

// Correlation ids start again at 0 in each chunk, so results must be put back by chunk offset plus
// id. Keyword 249 is item 49 of the third chunk (200 + 49), and the fake answer gives it id 1000 +
// 49 = 1049.
TEST_F(LiveCreatorTest, KeywordsGoInChunksOfAHundred) {
    transport->setFallback(liveAcceptAll);
    auto drafts = manyKeywords(250);
    // The untidy text must be cleaned both in the request body and in the result handed back.
    drafts[0].text = "  free   games ";
    const auto results = creator.addKeywords(7, drafts);
    EXPECT_EQ(chunkSizes(), (std::vector<std::size_t>{100, 100, 50}));
    ASSERT_EQ(results.size(), 250u);
    EXPECT_EQ(results[0].text, "free games");
    EXPECT_EQ(results[0].createdId, 1000);
    EXPECT_EQ(results[249].text, "kw 249");
    EXPECT_EQ(results[249].createdId, 1049);
    const auto last = ScriptedTransport::bodyJSON(transport->requests()[2]);
    EXPECT_EQ(last["items"][0]["correlationId"], 0);
    EXPECT_EQ(last["items"][49]["correlationId"], 49);
    EXPECT_EQ(last["items"][0]["data"]["adGroupId"], 7);
    EXPECT_EQ(ScriptedTransport::bodyJSON(transport->requests()[0])["items"][0]["data"]["text"], "free games");
}

TEST_F(LiveCreatorTest, ADropInTheSecondChunkIsNeverResent) {
    transport->answer(liveAcceptAll);
    transport->fail(TransportError::Kind::connectionLost, "lost");
    // The fallback would accept a resend or a third chunk, so either mistake would raise the
    // request count above 2 instead of failing unnoticed.
    transport->setFallback(liveAcceptAll);
    // An empty list must return without a request. Otherwise it would use up the first queued
    // answer and shift the rest of the scenario.
    const auto results = creator.addNegativeKeywords(NegativeKeywordScope::campaign(3), {});
    EXPECT_TRUE(results.empty());

    std::vector<NegativeKeywordDraft> negatives;
    for (int i = 0; i < 250; ++i) negatives.push_back({"n" + std::to_string(i), KeywordMatchType::broad});
    // The three chunks end in three states: 0 to 99 were created, 100 to 199 are unknown because
    // their request was lost on the way, and 200 to 249 were not sent.
    const auto outcome = creator.addNegativeKeywords(NegativeKeywordScope::campaign(3), negatives);
    EXPECT_EQ(transport->requestCount(), 2u);
    ASSERT_EQ(outcome.size(), 250u);
    EXPECT_TRUE(outcome[99].success);
    EXPECT_TRUE(outcome[100].unknown);
    EXPECT_EQ(outcome[100].errorMessage,
              "Connection lost (0); this may or may not have been created. Check before retrying.");
    EXPECT_TRUE(outcome[199].unknown);
    EXPECT_TRUE(outcome[200].notSent);
    EXPECT_EQ(outcome[249].errorMessage, "Not sent because an earlier batch failed.");
}

TEST_F(LiveCreatorTest, TooManyItemsSplitsAndASingleRefusalStops) {
    // The first 100 are refused and go out again as 50 and 50, then the remaining 20 follow. That
    // makes four requests for 120 results, with no keyword reported twice.
    transport->respondJSON(400, liveTooManyItems);
    transport->setFallback(liveAcceptAll);
    EXPECT_EQ(creator.addKeywords(1, manyKeywords(120)).size(), 120u);
    EXPECT_EQ(chunkSizes(), (std::vector<std::size_t>{100, 50, 50, 20}));

    auto single = std::make_shared<ScriptedTransport>();
    // Two refusals are enough here: the first is for all three keywords, the second for the first
    // part after the split, a single keyword that cannot be divided further.
    single->respondJSON(400, liveTooManyItems);
    single->respondJSON(400, liveTooManyItems);
    LiveCampaignCreator small{AdsAPIClient(single, tokens, 42, "https://ads.example.test/v1", sleeper.sleeper())};
    const auto results = small.addKeywords(1, manyKeywords(3));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[0].success);
    // The service answered for this keyword, so it is a plain failure, neither unknown nor unsent.
    EXPECT_FALSE(results[0].notSent || results[0].unknown);
    EXPECT_TRUE(results[1].notSent && results[2].notSent);
}

TEST_F(LiveCreatorTest, AnswersMatchedByCorrelationOrPosition) {
    // Five answers without correlation ids meet six keywords, so they are matched by position. The
    // fourth has an id but no success flag and still counts as created, while the empty fifth and
    // the absent sixth say nothing and must be reported as unknown.
    transport->respondJSON(200, R"({"result": [
        {"success": true, "result": {"id": 5, "modificationTime": "2026-03-10T09:00:00.000"}},
        {"success": false},
        {"errors": [{"message": "Duplicate keyword"}]},
        {"data": {"id": 6}},
        {}
    ]})");
    const auto results = creator.addKeywords(1, manyKeywords(6));
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0].createdId, 5);
    EXPECT_EQ(results[0].appleStamp, "2026-03-10T09:00:00.000") << "Apple's stamp of the created keyword";
    EXPECT_FALSE(results[3].appleStamp.has_value());
    // A refusal that gives no error message gets this stock text, so the result still has
    // something to show.
    EXPECT_EQ(results[1].errorMessage, "update failed");
    EXPECT_EQ(results[2].errorMessage, "Duplicate keyword");
    EXPECT_TRUE(results[3].success);
    EXPECT_EQ(results[3].createdId, 6);
    EXPECT_TRUE(results[4].unknown);
    EXPECT_EQ(results[5].errorMessage, "Apple did not say whether this was created");
    EXPECT_TRUE(results[5].unknown);
}

}  // namespace
}  // namespace zentor
