#include "ZentorCore/drill/DrillTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;

namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

DrillMetrics metrics(const char* spend, std::optional<std::string> currency, std::int64_t impressions,
                     std::int64_t taps, std::int64_t installs, std::int64_t totalInstalls = 0) {
    return DrillMetrics{dec(spend), std::move(currency), impressions, taps, installs, totalInstalls};
}

// A tree with every optional both present and absent somewhere.
std::vector<CampaignNode> sampleTree() {
    KeywordNode full{11,
                     "running shoes",
                     "EXACT",
                     "ACTIVE",
                     false,
                     Money("1.25", "USD"),
                     false,
                     metrics("12.34", "USD", 1000, 50, 7, 9),
                     AttributedMetrics{3, 1, dec("19.99"), dec("13.99"), "USD"},
                     "2025-03-01T10:00:00.000",
                     "2025-03-02T11:00:00.000"};
    KeywordNode bare{12,           "trail",      "BROAD",     "PAUSED", true, std::nullopt, false, DrillMetrics::zero(),
                     std::nullopt, std::nullopt, std::nullopt};
    AdGroupNode group{21,
                      "Group",
                      "ENABLED",
                      false,
                      metrics("12.34", "USD", 1000, 50, 7),
                      {full, bare},
                      AttributedMetrics{std::nullopt, 2, std::nullopt, std::nullopt, std::nullopt}};
    CampaignNode loaded{31,
                        "Brand",
                        "ENABLED",
                        false,
                        metrics("12.34", "USD", 1000, 50, 7),
                        {group},
                        std::nullopt,
                        true,
                        Money("50.00", "USD"),
                        std::vector<std::string>{"US", "GB"}};
    CampaignNode skeleton{32, "Generic",    "ON_HOLD", false,        DrillMetrics::zero(),
                          {}, std::nullopt, false,     std::nullopt, std::nullopt};
    return {loaded, skeleton};
}

}  // namespace

TEST(DrillMetricsTest, DerivedValuesAreAbsentForAZeroDivisor) {
    auto m = metrics("10", std::nullopt, 200, 3, 4);
    EXPECT_EQ(m.cpi(), dec("2.5"));
    EXPECT_DOUBLE_EQ(*m.ttr(), 0.015);
    EXPECT_EQ(*m.avgCPT(), *Decimal::parse("10") / Decimal(3));

    auto none = metrics("10", std::nullopt, 0, 0, 0);
    EXPECT_FALSE(none.cpi());
    EXPECT_FALSE(none.ttr());
    EXPECT_FALSE(none.avgCPT());
}

TEST(DrillMetricsTest, SumTakesTheFirstPresentCurrencyAndAddsExactly) {
    EXPECT_EQ(DrillMetrics::sum({}), DrillMetrics::zero());
    EXPECT_EQ(&DrillMetrics::zero(), &DrillMetrics::zero());

    auto total = DrillMetrics::sum({metrics("0.1", std::nullopt, 1, 2, 3, 4), metrics("0.2", "USD", 10, 20, 30, 40),
                                    metrics("1.05", "EUR", 100, 200, 300, 400)});
    EXPECT_EQ(total.currency, "USD");
    EXPECT_EQ(total.spend, dec("1.35"));
    EXPECT_EQ(total.impressions, 111);
    EXPECT_EQ(total.taps, 222);
    EXPECT_EQ(total.installs, 333);
    EXPECT_EQ(total.totalInstalls, 444);
}

TEST(DrillMetricsTest, EqualityComparesSpendByValue) {
    EXPECT_EQ(metrics("1.0", "USD", 1, 1, 1), metrics("1.00", "USD", 1, 1, 1));
    EXPECT_NE(metrics("1.0", "USD", 1, 1, 1), metrics("1.01", "USD", 1, 1, 1));
    EXPECT_NE(metrics("1", "USD", 1, 1, 1), metrics("1", std::nullopt, 1, 1, 1));
}

TEST(RowStateTest, StatusAndPausedFlagGiveTheState) {
    struct Case {
        const char* status;
        bool isPaused;
        RowState expected;
    };
    const std::vector<Case> cases = {
        {"ON_HOLD", true, RowState::onHold},   {"on_hold", false, RowState::onHold},
        {"On_Hold", true, RowState::onHold},   {"PAUSED", false, RowState::paused},
        {"paused", false, RowState::paused},   {"ENABLED", true, RowState::paused},
        {"RUNNING", false, RowState::running}, {"", false, RowState::running},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(rowStateOf(c.status, c.isPaused), c.expected);
        KeywordNode keyword;
        keyword.status = c.status;
        keyword.isPaused = c.isPaused;
        EXPECT_EQ(keyword.state(), c.expected);
    }
    for (RowState state : {RowState::running, RowState::paused, RowState::onHold}) {
        EXPECT_EQ(parseRowState(rawValue(state)), state);
    }
    EXPECT_EQ(rawValue(RowState::onHold), "onHold");
    EXPECT_FALSE(parseRowState("Paused"));
}

TEST(DrillTreeJSONTest, TreeReadsBackEqualAfterWritingItAsText) {
    auto tree = sampleTree();
    auto text = dumpJSON(campaignsToJson(tree));
    EXPECT_EQ(campaignsFromJson(parseJSON(text)), tree);
}

TEST(DrillTreeJSONTest, AbsentOptionalsAreLeftOutAndRequiredFieldsWritten) {
    auto tree = sampleTree();
    Json skeleton = tree[1].toJson();
    for (const char* key : {"attributed", "dailyBudget", "countries"}) EXPECT_FALSE(skeleton.contains(key)) << key;
    EXPECT_EQ(skeleton["childrenLoaded"], false);
    EXPECT_TRUE(skeleton["adGroups"].is_array());

    Json bare = tree[0].adGroups[0].keywords[1].toJson();
    for (const char* key : {"bid", "attributed", "createdAt", "modifiedAt"}) EXPECT_FALSE(bare.contains(key)) << key;
    EXPECT_FALSE(bare["metrics"].contains("currency"));
    EXPECT_EQ(bare["bidInherited"], false);

    Json partial = tree[0].adGroups[0].toJson()["attributed"];
    EXPECT_EQ(partial, Json::parse(R"({"purchases":2})"));

    Json full = tree[0].adGroups[0].keywords[0].toJson();
    EXPECT_EQ(full["bid"], Json::parse(R"({"amount":"1.25","currency":"USD"})"));
    EXPECT_TRUE(full["metrics"]["spend"].is_number());
}

TEST(DrillTreeJSONTest, DecimalsReadBackExactly) {
    // 0.1 + 0.2 in doubles is 0.30000000000000004; the tree must carry exactly 0.3.
    auto total = DrillMetrics::sum({metrics("0.1", "USD", 0, 0, 0), metrics("0.2", "USD", 0, 0, 0)});
    ASSERT_EQ(total.spend, dec("0.3"));
    auto text = dumpJSON(total.toJson());
    EXPECT_NE(text.find("\"spend\":0.3,"), std::string::npos) << text;
    EXPECT_EQ(DrillMetrics::fromJson(parseJSON(text)).spend, dec("0.3"));

    for (const char* value :
         {"0", "42", "-3.5", "1234567.89", "0.000001", "99999999999.99", "1234567890.12345", "9007199254740993"}) {
        SCOPED_TRACE(value);
        AttributedMetrics attributed{std::nullopt, std::nullopt, dec(value), dec(value), "EUR"};
        auto back = AttributedMetrics::fromJson(parseJSON(dumpJSON(attributed.toJson())));
        EXPECT_EQ(back.revenue->toString(), dec(value).toString());
        EXPECT_EQ(back.proceeds, attributed.proceeds);
    }
}

TEST(DrillTreeJSONTest, NullAndMissingOptionalsReadAsAbsent) {
    Json keyword = sampleTree()[0].adGroups[0].keywords[0].toJson();
    for (const char* key : {"bid", "attributed", "createdAt", "modifiedAt"}) keyword[key] = nullptr;
    keyword["metrics"]["currency"] = nullptr;
    auto node = KeywordNode::fromJson(keyword);
    EXPECT_FALSE(node.bid);
    EXPECT_FALSE(node.attributed);
    EXPECT_FALSE(node.createdAt);
    EXPECT_FALSE(node.metrics.currency);
    keyword["unknownKey"] = "ignored";
    EXPECT_NO_THROW(KeywordNode::fromJson(keyword));
}

TEST(DrillTreeJSONTest, MissingRequiredKeysAndWrongTypesFailTheRead) {
    const Json campaign = sampleTree()[0].toJson();
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    };
    const std::vector<Case> cases = {
        {"no childrenLoaded", [](Json& j) { j.erase("childrenLoaded"); }},
        {"null id", [](Json& j) { j["id"] = nullptr; }},
        {"id as text", [](Json& j) { j["id"] = "31"; }},
        {"fractional id", [](Json& j) { j["id"] = 31.5; }},
        {"isPaused as number", [](Json& j) { j["isPaused"] = 0; }},
        {"no metrics", [](Json& j) { j.erase("metrics"); }},
        {"spend as text", [](Json& j) { j["metrics"]["spend"] = "12.34"; }},
        {"no totalInstalls", [](Json& j) { j["metrics"].erase("totalInstalls"); }},
        {"countries not an array", [](Json& j) { j["countries"] = "US"; }},
        {"country not a string", [](Json& j) { j["countries"] = Json::array({1}); }},
        {"budget amount as number", [](Json& j) { j["dailyBudget"]["amount"] = 50; }},
        {"budget without currency", [](Json& j) { j["dailyBudget"].erase("currency"); }},
        {"attributed trials as text",
         [](Json& j) {
             j["attributed"] = Json{{"trials", "3"}};
         }},
        {"keyword without bidInherited", [](Json& j) { j["adGroups"][0]["keywords"][0].erase("bidInherited"); }},
        {"keyword createdAt as number", [](Json& j) { j["adGroups"][0]["keywords"][0]["createdAt"] = 5; }},
        {"ad group without keywords", [](Json& j) { j["adGroups"][0].erase("keywords"); }},
        {"ad group not an object", [](Json& j) { j["adGroups"][0] = 21; }},
    };
    EXPECT_NO_THROW(CampaignNode::fromJson(campaign));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json changed = campaign;
        c.change(changed);
        EXPECT_THROW(CampaignNode::fromJson(changed), JSONDecodingError);
    }
    EXPECT_THROW(campaignsFromJson(Json::object()), JSONDecodingError);
}

TEST(DrillTotalsTest, TakesAttributedNumbersWhenGiven) {
    auto m = metrics("5", "USD", 1, 1, 1);
    DrillTotals withNumbers(m, AttributedMetrics{2, 1, dec("9.99"), std::nullopt, "EUR"}, 1, 3);
    EXPECT_EQ(withNumbers.metrics, m);
    EXPECT_EQ(withNumbers.running, 1);
    EXPECT_EQ(withNumbers.total, 3);
    EXPECT_EQ(withNumbers.trials, 2);
    EXPECT_EQ(withNumbers.revenue, dec("9.99"));
    EXPECT_FALSE(withNumbers.proceeds);
    EXPECT_EQ(withNumbers.revenueCurrency, "EUR");

    DrillTotals without(m, std::nullopt, 0, 0);
    EXPECT_FALSE(without.trials || without.purchases || without.revenue || without.revenueCurrency);
    EXPECT_EQ(DrillTotals().metrics, DrillMetrics::zero());
}
