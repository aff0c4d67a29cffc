#include "ZentorCore/api/Campaign.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentor {
namespace {

using Countries = std::optional<std::vector<std::string>>;

Campaign readCampaign(const char* text) { return Campaign::fromJson(Json::parse(text)); }

TEST(CampaignModel, ReadsEveryFieldLeniently) {
    Campaign campaign = readCampaign(R"({
        "id": "123", "name": "Brand", "promotedObjectType": "APPSTORE_APP", "promotedObjectId": 987654321,
        "status": "ENABLED", "displayStatus": "RUNNING", "deleted": "false",
        "targeting": {"countryOrRegion": {"include": ["us", "Gb"]}},
        "dailyBudgetAmount": {"amount": "50", "currency": "USD"},
        "budgetAmount": {"amount": "1000.00", "currency": "USD"},
        "supplySources": ["APPSTORE_SEARCH_RESULTS"], "adChannelType": "SEARCH", "unknownKey": [1, 2]
    })");
    Campaign expected{123,
                      "Brand",
                      "APPSTORE_APP",
                      "987654321",
                      "ENABLED",
                      "RUNNING",
                      false,
                      Countries{{"US", "GB"}},
                      Money("50", "USD"),
                      Money("1000.00", "USD"),
                      std::vector<std::string>{"APPSTORE_SEARCH_RESULTS"},
                      "SEARCH"};
    EXPECT_EQ(campaign, expected);
}

TEST(CampaignModel, MinimalCampaignHasEmptyNameAndNothingElse) {
    Campaign campaign = readCampaign(R"({"id": 7})");
    EXPECT_EQ(campaign, (Campaign{.id = 7}));
}

TEST(CampaignModel, IdIsRequired) {
    for (const char* text : {R"({"name": "x"})", R"({"id": null})", R"({"id": "abc"})", R"({"id": true})"}) {
        SCOPED_TRACE(text);
        try {
            readCampaign(text);
            FAIL() << "expected a decoding error";
        } catch (const JSONDecodingError& error) {
            EXPECT_EQ(error.description(), "id");
        }
    }
    EXPECT_THROW(readCampaign(R"(["id", 1])"), JSONDecodingError);
    EXPECT_THROW(readCampaign(R"("123")"), JSONDecodingError);
}

TEST(CampaignModel, TargetCountriesFromTargetingElseCountriesOrRegions) {
    struct Case {
        const char* name;
        const char* json;
        Countries expected;
    };
    const std::vector<Case> cases = {
        {"include upper-cased, order kept", R"({"targeting": {"countryOrRegion": {"include": ["us", "gb"]}}})",
         Countries{{"US", "GB"}}},
        {"empty include wins over the old key",
         R"({"targeting": {"countryOrRegion": {"include": []}}, "countriesOrRegions": ["fr"]})",
         Countries{std::vector<std::string>{}}},
        {"targeting as text", R"({"targeting": "US", "countriesOrRegions": ["fr", "de"]})", Countries{{"FR", "DE"}}},
        {"region without include", R"({"targeting": {"countryOrRegion": {}}, "countriesOrRegions": ["fr"]})",
         Countries{{"FR"}}},
        {"include null", R"({"targeting": {"countryOrRegion": {"include": null}}, "countriesOrRegions": ["fr"]})",
         Countries{{"FR"}}},
        {"include not all texts",
         R"({"targeting": {"countryOrRegion": {"include": ["us", 1]}}, "countriesOrRegions": ["fr"]})",
         Countries{{"FR"}}},
        {"region as a list", R"({"targeting": {"countryOrRegion": ["us"]}, "countriesOrRegions": ["fr"]})",
         Countries{{"FR"}}},
        {"only the old key", R"({"countriesOrRegions": ["jp"]})", Countries{{"JP"}}},
        {"letters beyond ASCII upper-cased too", R"({"countriesOrRegions": ["és", "xß"]})", Countries{{"ÉS", "XSS"}}},
        {"old key not a list of texts", R"({"countriesOrRegions": "jp"})", std::nullopt},
        {"neither key", R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = Json::parse(c.json);
        json["id"] = 1;
        EXPECT_EQ(Campaign::fromJson(json).targetCountries, c.expected);
    }
}

TEST(CampaignModel, DailyBudgetTakesEitherKeyAndEitherShape) {
    struct Case {
        const char* name;
        const char* json;
        std::optional<Money> expected;
    };
    const std::vector<Case> cases = {
        {"money object", R"({"dailyBudgetAmount": {"amount": "5", "currency": "USD"}})", Money("5", "USD")},
        {"numeric amount", R"({"dailyBudgetAmount": {"amount": 5, "currency": "USD"}})", Money("5.0", "USD")},
        {"value wrapper", R"({"dailyBudgetAmount": {"value": {"amount": "7.50", "currency": "EUR"}}})",
         Money("7.50", "EUR")},
        {"amount null still decides",
         R"({"dailyBudgetAmount": {"amount": null}, "dailyBudget": {"amount": "9", "currency": "USD"}})",
         Money("0", "")},
        {"bare number falls back", R"({"dailyBudgetAmount": 12, "dailyBudget": {"amount": "3", "currency": "USD"}})",
         Money("3", "USD")},
        {"neither key inside falls back",
         R"({"dailyBudgetAmount": {"currency": "USD"}, "dailyBudget": {"amount": "3", "currency": "USD"}})",
         Money("3", "USD")},
        {"value not an object falls back",
         R"({"dailyBudgetAmount": {"value": "4"}, "dailyBudget": {"value": {"amount": "3", "currency": "GBP"}}})",
         Money("3", "GBP")},
        {"only the newer key", R"({"dailyBudget": {"amount": "2.00", "currency": "USD"}})", Money("2.00", "USD")},
        {"nothing usable", R"({"dailyBudgetAmount": "5", "dailyBudget": [1]})", std::nullopt},
        {"missing", R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = Json::parse(c.json);
        json["id"] = 1;
        EXPECT_EQ(Campaign::fromJson(json).dailyBudget, c.expected);
    }
}

TEST(CampaignModel, LifetimeBudgetOnlyFromBudgetAmount) {
    EXPECT_EQ(
        readCampaign(R"({"id": 1, "budgetAmount": {"value": {"amount": "100", "currency": "USD"}}})").lifetimeBudget,
        Money("100", "USD"));
    EXPECT_EQ(readCampaign(R"({"id": 1, "lifetimeBudget": {"amount": "100", "currency": "USD"}})").lifetimeBudget,
              std::nullopt);
}

TEST(CampaignModel, MalformedOptionalsBecomeAbsent) {
    struct Case {
        const char* json;
        std::optional<bool> deleted;
        std::optional<std::string> status;
        std::optional<std::vector<std::string>> supplySources;
    };
    const std::vector<Case> cases = {
        {R"({"deleted": "TRUE", "status": 5, "supplySources": []})", true, "5", std::vector<std::string>{}},
        {R"({"deleted": 1, "status": null, "supplySources": "APPSTORE"})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"deleted": "yes", "status": {"a": 1}, "supplySources": [1]})", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        Json json = Json::parse(c.json);
        json["id"] = 1;
        json["name"] = "kept";
        Campaign campaign = Campaign::fromJson(json);
        EXPECT_EQ(campaign.deleted, c.deleted);
        EXPECT_EQ(campaign.status, c.status);
        EXPECT_EQ(campaign.supplySources, c.supplySources);
        EXPECT_EQ(campaign.name, "kept");
    }
}

}  // namespace
}  // namespace zentor
