#include "ZentorCore/api/Account.h"
#include "ZentorCore/api/AnswerDecoding.h"
#include "ZentorCore/api/BulkResults.h"
#include "ZentorCore/api/CreatedEntity.h"
#include "ZentorCore/api/ExistingNegativeKeyword.h"
#include "ZentorCore/api/Wire.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace zentor {
namespace {

std::string decodingErrorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const JSONDecodingError& error) {
        return error.description();
    }
    return "<no error>";
}

TEST(MeModel, ReadsLenientlyAndRoundTrips) {
    EXPECT_EQ(Me::fromJson(Json::parse(R"({"userId": "1001", "orgId": 2002.0})")), (Me{1001, 2002}));
    EXPECT_EQ(Me::fromJson(Json::parse(R"({"userId": true, "orgId": "org"})")), Me{});
    EXPECT_THROW(Me::fromJson(Json::parse(R"([1])")), JSONDecodingError);

    EXPECT_EQ(Me{}.toJson(), Json::object());
    Me me{5, std::nullopt};
    EXPECT_EQ(me.toJson(), Json::parse(R"({"userId": 5})"));
    EXPECT_EQ(Me::fromJson(me.toJson()), me);
}

TEST(ACLModel, ReadsEntriesLenientlyAndKeepsEntriesWithBadRoles) {
    ACLResult result = ACLResult::fromJson(Json::parse(R"({"acls": [
        {"adAccount": {"id": "12345", "name": "Main", "orgId": 77}, "roles": ["API Account Manager"]},
        {"adAccount": {"id": 678}, "roles": "Admin"}
    ]})"));
    ASSERT_EQ(result.acls.size(), 2u);
    EXPECT_EQ(result.acls[0],
              (ACLEntry{ACLEntry::AdAccount{12345, "Main", 77}, std::vector<std::string>{"API Account Manager"}}));
    EXPECT_EQ(result.acls[1], (ACLEntry{ACLEntry::AdAccount{678, std::nullopt, std::nullopt}, std::nullopt}));
}

TEST(ACLModel, OneUnreadableEntryFailsTheWholeList) {
    struct Case {
        const char* json;
        std::string error;
    };
    const std::vector<Case> cases = {
        {R"({"acls": [{"adAccount": {"id": 1}}, {"roles": []}]})", "adAccount"},
        {R"({"acls": [{"adAccount": {"id": 1}}, {"adAccount": {"name": "no id"}}]})", "id"},
        {R"({"acls": [{"adAccount": null}]})", "Expected to decode a dictionary but found something else."},
        {R"({"acls": [{"adAccount": {"id": 1}}, 5]})", "Expected to decode a dictionary but found something else."},
        {R"({"other": []})", "acls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(decodingErrorOf([&] { ACLResult::fromJson(Json::parse(c.json)); }), c.error);
    }
    EXPECT_THROW(ACLResult::fromJson(Json::parse(R"({"acls": {"adAccount": {"id": 1}}})")), JSONDecodingError);
}

TEST(ACLModel, WritesAccountAndIdAlwaysAndReadsBackEqual) {
    ACLEntry minimal{ACLEntry::AdAccount{42, std::nullopt, std::nullopt}, std::nullopt};
    EXPECT_EQ(minimal.toJson(), Json::parse(R"({"adAccount": {"id": 42}})"));
    EXPECT_EQ(ACLEntry::fromJson(minimal.toJson()), minimal);

    ACLEntry full{ACLEntry::AdAccount{43, "Second", 9}, std::vector<std::string>{"Read Only", "Admin"}};
    EXPECT_EQ(ACLEntry::fromJson(Json::parse(full.toJson().dump())), full);
}

TEST(CreatedEntityModel, ReadsIdLenientlyAndNeverReadsWarnings) {
    Json answer = Json::parse(
        R"({"data": {"id": "987", "name": "Brand", "status": "PAUSED", "warnings": ["ignored"]}, "warnings": ["also"]})");
    CreatedEntity entity =
        Envelope<CreatedEntity>::fromJson(Json{{"result", answer["data"]}}, CreatedEntity::fromJson).result;
    EXPECT_EQ(entity, (CreatedEntity{987, "Brand", "PAUSED", {}}));

    EXPECT_EQ(CreatedEntity::fromJson(Json::parse(R"({"id": 5, "name": 12, "status": null})")),
              (CreatedEntity{5, "12", std::nullopt, {}}));
    EXPECT_EQ(decodingErrorOf([] { CreatedEntity::fromJson(Json::parse(R"({"name": "x", "status": "ENABLED"})")); }),
              "id");
}

TEST(ExistingNegativeKeywordModel, ConvertsNothing) {
    ExistingNegativeKeyword keyword = ExistingNegativeKeyword::fromJson(Json::parse(R"({
        "id": 5, "campaignId": 10, "adGroupId": 20, "text": "free", "matchType": "EXACT", "status": "ACTIVE", "deleted": false
    })"));
    EXPECT_EQ(keyword, (ExistingNegativeKeyword{5, 10, 20, "free", "EXACT", "ACTIVE", false}));
    EXPECT_EQ(keyword.ref(), (ExistingKeywordRef{"free", "EXACT"}));

    keyword = ExistingNegativeKeyword::fromJson(Json::parse(
        R"({"id": "5", "campaignId": 1.5, "adGroupId": null, "text": "Cheap  App", "status": 3, "deleted": "true"})"));
    EXPECT_EQ(keyword, (ExistingNegativeKeyword{std::nullopt, std::nullopt, std::nullopt, "Cheap  App", "",
                                                std::nullopt, std::nullopt}));
    EXPECT_EQ(keyword.ref(), (ExistingKeywordRef{"Cheap  App", ""}));

    EXPECT_EQ(ExistingNegativeKeyword::fromJson(Json::parse(R"({"text": "x", "matchType": 1})")).matchType, "");
}

TEST(ExistingNegativeKeywordModel, TextIsRequired) {
    for (const char* text : {R"({"id": 1, "matchType": "EXACT"})", R"({"text": 7})", R"({"text": null})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decodingErrorOf([&] { ExistingNegativeKeyword::fromJson(Json::parse(text)); }), "text");
    }
    EXPECT_THROW(ExistingNegativeKeyword::fromJson(Json::parse(R"("free")")), JSONDecodingError);
}

TEST(BulkItemModel, ReadsWhateverTheItemSays) {
    struct Case {
        const char* name;
        const char* json;
        BulkItem expected;
    };
    const std::vector<Case> cases = {
        {"bare number", R"(42)", BulkItem{}},
        {"null", R"(null)", BulkItem{}},
        {"success as text", R"({"correlationId": "3", "success": "TRUE"})",
         BulkItem{.correlationId = 3, .success = true}},
        {"success as number", R"({"success": 1})", BulkItem{}},
        {"result wins field by field",
         R"({"result": {"id": 5}, "data": {"id": 6, "bid": {"amount": "1.10", "currency": "USD"}}})",
         BulkItem{.keywordId = 5, .resultBid = Money("1.10", "USD"), .hasResult = true}},
        {"empty data object", R"({"data": {}})", BulkItem{.hasResult = true}},
        {"result null", R"({"result": null})", BulkItem{}},
        {"result text and data list", R"({"result": "ok", "data": [1]})", BulkItem{}},
        {"id as text, malformed bid", R"({"result": {"id": "77", "bid": 1.5}})",
         BulkItem{.keywordId = 77, .hasResult = true}},
        {"malformed error blocks",
         R"({"correlationId": 1.9, "success": false, "error": "bad", "errors": {"message": "m"}})",
         BulkItem{.correlationId = 1, .success = false}},
        {"error blocks",
         R"({"error": {"code": 400, "message": "Invalid"}, "errors": [{"message": "dup", "code": "DUPLICATE"}]})",
         BulkItem{.error = APIErrorBody{"400", "Invalid", std::nullopt},
                  .errors = std::vector<APIErrorDetail>{APIErrorDetail{"DUPLICATE", "dup", std::nullopt}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BulkItem::fromJson(Json::parse(c.json)), c.expected);
    }
}

TEST(BulkItemModel, ErrorTextJoinsEveryPresentMessage) {
    struct Case {
        const char* name;
        const char* json;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"all sources in order",
         R"({"errors": [{"message": "c"}, {"code": "X"}], "error": {"message": "a", "details": [{"message": "b"}]}})",
         "a; b; c"},
        {"details without a top message", R"({"error": {"details": [{"message": "b1"}, {"message": "b2"}]}})",
         "b1; b2"},
        {"no messages", R"({"error": {"code": "E"}, "errors": [{"code": "F"}]})", std::nullopt},
        {"nothing at all", R"({"success": false})", std::nullopt},
        {"only an empty message", R"({"errors": [{"message": ""}]})", ""},
        {"empty messages count", R"({"error": {"message": ""}, "errors": [{"message": "x"}]})", "; x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BulkItem::fromJson(Json::parse(c.json)).errorText(), c.expected);
    }
}

TEST(BulkResponseModel, NeverFailsToRead) {
    BulkResponse response = BulkResponse::fromJson(Json::parse(R"("Service Unavailable")"));
    EXPECT_EQ(response.result, std::nullopt);
    EXPECT_EQ(response.error, std::nullopt);

    response = BulkResponse::fromJson(Json::parse(R"({"result": {"id": 1}, "error": {"message": "Too many"}})"));
    EXPECT_EQ(response.result, std::nullopt);
    EXPECT_EQ(response.error, (APIErrorBody{std::nullopt, "Too many", std::nullopt}));

    response =
        BulkResponse::fromJson(Json::parse(R"({"result": [{"correlationId": 0, "success": true, "data": {"id": 9}}, 5],
                                                     "error": "text"})"));
    ASSERT_TRUE(response.result.has_value());
    ASSERT_EQ(response.result->size(), 2u);
    EXPECT_EQ((*response.result)[0],
              (BulkItem{.correlationId = 0, .success = true, .keywordId = 9, .hasResult = true}));
    EXPECT_EQ((*response.result)[1], BulkItem{});
    EXPECT_EQ(response.error, std::nullopt);
}

}  // namespace
}  // namespace zentor
