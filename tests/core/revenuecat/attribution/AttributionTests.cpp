#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatRateLimiter.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"
#include "helpers/ScriptedTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <clocale>

namespace zentor {
namespace {

using test::ScriptedTransport;
using Rows = std::vector<std::pair<std::string, double>>;

std::string attributionQueryValue(const std::string& url, const std::string& name) {
    const auto start = url.find((url.find('?' + name + '=') != std::string::npos ? '?' : '&') + name + '=');
    if (start == std::string::npos) return {};
    const auto from = start + name.size() + 2;
    const auto end = url.find('&', from);
    const std::string raw = url.substr(from, end == std::string::npos ? std::string::npos : end - from);
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '%' && i + 2 < raw.size()) {
            out += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// A RevenueCat chart endpoint in memory. Charts are found by the chart name, the segment,
// the campaign and ad-group filter values and whether proceeds were asked for; a chart not
// set answers with no rows. The proceeds chart answers in the nested shape with a measure
// named Proceeds; the others flat. Statuses can be set per key instead.
class FakeChartServer {
public:
    static std::string key(const std::string& chart, const std::string& segment, const std::string& campaign = "",
                           const std::string& adGroup = "", bool proceeds = false) {
        return chart + "|" + segment + "|" + campaign + "|" + adGroup + (proceeds ? "|proceeds" : "");
    }
    void set(const std::string& key, Rows rows, std::optional<std::string> currency = std::nullopt) {
        charts_[key] = {std::move(rows), std::move(currency)};
    }
    void fail(const std::string& key, int status) { statuses_[key] = status; }
    // A proceeds answer whose measure is not named proceeds.
    void proceedsNamed(std::string name) { proceedsMeasure_ = std::move(name); }

    HTTPResponse answer(const HTTPRequest& request) {
        const auto& url = request.url;
        const auto chartsAt = url.find("/charts/");
        const std::string chart = url.substr(chartsAt + 8, url.find('?') - chartsAt - 8);
        std::string campaign, adGroup;
        const std::string filters = attributionQueryValue(url, "filters");
        if (!filters.empty()) {
            for (const auto& filter : nlohmann::json::parse(filters)) {
                if (filter["name"] == RevenueCatClient::campaignFilter) campaign = filter["values"][0];
                if (filter["name"] == RevenueCatClient::adGroupFilter) adGroup = filter["values"][0];
            }
        }
        const bool proceeds = !attributionQueryValue(url, "selectors").empty();
        const std::string k = key(chart, attributionQueryValue(url, "segment"), campaign, adGroup, proceeds);
        if (auto status = statuses_.find(k); status != statuses_.end()) return test::answer(status->second, "{}");
        const auto found = charts_.find(k);
        const Rows rows = found == charts_.end() ? Rows{} : found->second.first;
        nlohmann::json body;
        body["segments"] = nlohmann::json::array();
        if (proceeds) {
            nlohmann::json row = nlohmann::json::array({"2025-03-01"});
            for (const auto& [name, value] : rows) {
                body["segments"].push_back(
                    {{"display_name", name},
                     {"nested_measures", {{{"display_name", proceedsMeasure_}, {"unit", "$"}}}}});
                row.push_back(nlohmann::json::array({value}));
            }
            body["values"] = nlohmann::json::array({row});
            body["yaxis_currency"] = "GBP";  // never taken from the proceeds chart
        } else {
            body["values"] = nlohmann::json::array();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                body["segments"].push_back({{"display_name", rows[i].first}});
                body["values"].push_back({{"segment", i}, {"value", rows[i].second}});
            }
            if (found != charts_.end() && found->second.second) body["yaxis_currency"] = *found->second.second;
        }
        return test::answer(200, body.dump());
    }

private:
    std::map<std::string, std::pair<Rows, std::optional<std::string>>> charts_;
    std::map<std::string, int> statuses_;
    std::string proceedsMeasure_ = "Proceeds";
};

struct AttributionFixture {
    AttributionFixture() {
        transport->setFallback([this](const HTTPRequest& request) { return charts.answer(request); });
    }
    RevenueCatClient client() {
        return RevenueCatClient(RevenueCatTokenSource::fixed("sk_attr"), transport, "https://rc.test/v2", 3, limiter,
                                sleeper.sleeper());
    }
    RevenueCatAttribution project(bool scope = false, int maxCampaigns = 3, bool unscoped = true) {
        return client().projectAttribution("proj", "2025-03-01", "2025-03-31", scope, maxCampaigns, unscoped);
    }
    FakeChartServer charts;
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<RevenueCatRateLimiter> limiter =
        std::make_shared<RevenueCatRateLimiter>(100000, 60, [] { return 0.0; });
    RecordingSleeper sleeper;
};

const std::string campaignSeg = RevenueCatClient::campaignSegment;
const std::string adGroupSeg = RevenueCatClient::adGroupSegment;
const std::string keywordSeg = RevenueCatClient::keywordSegment;

AttributedMetrics metricsOf(std::int64_t trials, std::int64_t purchases, const char* revenue,
                            std::optional<const char*> proceeds = std::nullopt,
                            std::optional<std::string> currency = std::nullopt) {
    return {trials, purchases, Decimal::parse(revenue), proceeds ? Decimal::parse(*proceeds) : std::nullopt,
            std::move(currency)};
}

TEST(AttributionProject, EmptyProjectIsNoError) {
    AttributionFixture f;
    const auto result = f.project();
    EXPECT_TRUE(result.byCampaign.empty());
    EXPECT_TRUE(result.byAdGroup.empty());
    EXPECT_TRUE(result.byKeyword.empty());
    EXPECT_FALSE(result.unattributed);
    EXPECT_TRUE(result.notes.empty());
    EXPECT_FALSE(result.hasAppleAdsData());
    EXPECT_EQ(f.transport->requestCount(), 12u);
}

TEST(AttributionProject, OnlyUnspecifiedCampaignsMeanAttributionIsNotSetUp) {
    for (const Rows& rows : {Rows{{"Unknown", 3}, {"Other", 1}, {"Organic", 9}}, Rows{{"Unknown", 0}}}) {
        AttributionFixture f;
        f.charts.set(FakeChartServer::key("trials_new", campaignSeg), rows);
        try {
            f.project();
            ADD_FAILURE() << "expected attributionNotSetUp";
        } catch (const RevenueCatError& error) {
            EXPECT_EQ(error.kind(), RevenueCatError::Kind::attributionNotSetUp);
        }
    }
}

TEST(AttributionProject, RoundsCountsAndAmountsWithoutTheCLocale) {
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    AttributionFixture f;
    f.charts.set(FakeChartServer::key("trials_new", campaignSeg), {{"Up", 2.5}, {"Down", -2.5}, {"Small", 0.4}}, "EUR");
    f.charts.set(FakeChartServer::key("revenue", campaignSeg), {{"Up", 10.006}, {"RevenueOnly", 1.5}}, "USD");
    const auto result = f.project();
    if (german) std::setlocale(LC_ALL, "C");
    EXPECT_EQ(result.byCampaign.at("Up"), metricsOf(3, 0, "10.01", std::nullopt, "EUR"));
    EXPECT_EQ(result.byCampaign.at("Down").trials, -3);
    EXPECT_EQ(result.byCampaign.at("Small").trials, 0);
    EXPECT_EQ(result.byCampaign.at("RevenueOnly"), metricsOf(0, 0, "1.5", std::nullopt, "EUR"));
}

TEST(AttributionProject, SkipsOrganicAndCollectsUnspecifiedAtCampaignLevelOnly) {
    AttributionFixture f;
    const Rows odd{{"Organic", 5}, {" TOTAL ", 5}, {"organic ", 5}, {"", 1},     {"none", 1},
                   {"(None)", 1},  {"NULL", 1},    {"other", 1},    {"Brand", 2}};
    for (const auto& seg : {campaignSeg, adGroupSeg, keywordSeg})
        f.charts.set(FakeChartServer::key("initial_conversion", seg), odd);
    f.charts.set(FakeChartServer::key("revenue", campaignSeg, "", "", true), {{"Brand", 4}, {"none", 1}});
    const auto result = f.project();
    EXPECT_EQ(result.byCampaign, (std::map<std::string, AttributedMetrics>{{"Brand", metricsOf(0, 2, "0", "4")}}));
    EXPECT_EQ(result.unattributed, metricsOf(0, 5, "0", "1"));
    EXPECT_EQ(result.byAdGroup.size(), 1u);
    EXPECT_EQ(result.byKeyword.size(), 1u);
    EXPECT_FALSE(result.byAdGroup.begin()->second.proceeds);  // no proceeds chart at that level
}

TEST(AttributionProject, ProceedsNeedANamedProceedsMeasure) {
    {
        AttributionFixture f;
        f.charts.set(FakeChartServer::key("revenue", campaignSeg), {{"Brand", 4}});
        f.charts.set(FakeChartServer::key("revenue", campaignSeg, "", "", true), {{"Brand", 3}});
        EXPECT_EQ(f.project().byCampaign.at("Brand").proceeds, Decimal(3));
    }
    {
        AttributionFixture f;
        f.charts.proceedsNamed("Revenue");
        f.charts.set(FakeChartServer::key("revenue", campaignSeg, "", "", true), {{"Brand", 3}});
        f.charts.set(FakeChartServer::key("revenue", campaignSeg), {{"Brand", 4}});
        EXPECT_FALSE(f.project().byCampaign.at("Brand").proceeds);
    }
    {
        AttributionFixture f;
        f.charts.set(FakeChartServer::key("revenue", campaignSeg), {{"Brand", 4}});
        f.charts.fail(FakeChartServer::key("revenue", campaignSeg, "", "", true), 400);
        EXPECT_FALSE(f.project().byCampaign.at("Brand").proceeds);
    }
    {
        AttributionFixture f;
        f.charts.fail(FakeChartServer::key("revenue", keywordSeg, "", "", true), 401);
        EXPECT_THROW(f.project(), RevenueCatError);
    }
}

TEST(AttributionProject, ScopesTheBestCampaignsAndNotesTheRest) {
    AttributionFixture f;
    f.charts.set(FakeChartServer::key("revenue", campaignSeg), {{"A", 100}, {"B", 100}, {"C", 50}, {"D", 1}, {"E", 0}});
    f.charts.set(FakeChartServer::key("trials_new", campaignSeg), {{"A", 3}, {"B", 5}, {"C", 90}});
    f.charts.set(FakeChartServer::key("revenue", keywordSeg, "B"), {{"kw", 1}});
    f.charts.set(FakeChartServer::key("revenue", adGroupSeg, "A"), {{"grp", 1}});
    const auto result = f.project(true, 3);
    EXPECT_EQ(result.notes, (std::vector<std::string>{"Keyword/ad group rows are campaign-scoped only for the top 3 "
                                                      "campaigns; others are unscoped (campaign nil)."}));
    EXPECT_TRUE(result.byKeyword.contains({"B", std::nullopt, "kw"}));
    EXPECT_TRUE(result.byAdGroup.contains({"A", "grp"}));
    // Campaign order of the scoped requests: B (100, 5 trials), A (100, 3), C (50).
    std::vector<std::string> scopedOrder;
    for (const auto& request : f.transport->requests()) {
        const auto filters = attributionQueryValue(request.url, "filters");
        if (filters.empty()) continue;
        const std::string campaign = nlohmann::json::parse(filters)[0]["values"][0];
        if (scopedOrder.empty() || scopedOrder.back() != campaign) scopedOrder.push_back(campaign);
    }
    EXPECT_EQ(scopedOrder, (std::vector<std::string>{"B", "A", "C"}));

    AttributionFixture none;
    none.charts.set(FakeChartServer::key("revenue", campaignSeg), {{"A", 1}});
    EXPECT_EQ(none.project(true, 0).notes.size(), 1u);
    EXPECT_EQ(none.transport->requestCount(), 12u);
}

TEST(AttributionProject, ABadRequestStopsTheScopingWithItsNote) {
    AttributionFixture f;
    f.charts.set(FakeChartServer::key("revenue", campaignSeg), {{"A", 100}, {"B", 50}});
    f.charts.set(FakeChartServer::key("revenue", keywordSeg, "A"), {{"kwA", 1}});
    f.charts.set(FakeChartServer::key("revenue", keywordSeg), {{"kw", 1}});
    f.charts.fail(FakeChartServer::key("trials_new", keywordSeg, "B"), 400);
    const auto result = f.project(true, 3);
    EXPECT_EQ(
        result.notes,
        (std::vector<std::string>{"RevenueCat does not filter by campaign here; keywords are not campaign-scoped."}));
    EXPECT_TRUE(result.byKeyword.contains({"A", std::nullopt, "kwA"}));
    EXPECT_TRUE(result.byKeyword.contains({std::nullopt, std::nullopt, "kw"}));
}

TEST(AttributionProject, HasAppleAdsDataLooksAtTheUnattributedTotal) {
    RevenueCatAttribution attribution;
    attribution.unattributed = metricsOf(0, 0, "0.01");
    EXPECT_TRUE(attribution.hasAppleAdsData());
    attribution.unattributed = metricsOf(0, 0, "0", "0");
    EXPECT_FALSE(attribution.hasAppleAdsData());
}

TEST(AttributionProject, CountsBeyondSixtyFourBitsDropTheirName) {
    AttributionFixture f;
    f.charts.set(FakeChartServer::key("trials_new", campaignSeg), {{"Huge", 1e30}, {"Fine", 1}});
    const auto result = f.project();
    EXPECT_FALSE(result.byCampaign.contains("Huge"));
    EXPECT_TRUE(result.byCampaign.contains("Fine"));
}

TEST(AttributionSearch, FindsTheProjectOverTheKeys) {
    AttributionFixture f;
    int listing = 0;
    f.transport->setFallback([&](const HTTPRequest& request) {
        const bool keyA = request.headers.at("Authorization") == "Bearer sk_a";
        const std::string path = request.url.substr(0, request.url.find('?'));
        if (path.ends_with("/projects")) {
            ++listing;
            return keyA ? test::answer(500, "{}") : test::answer(200, R"({"items":[{"id":"pb"}]})");
        }
        if (path.ends_with("/apps"))
            return test::answer(200, R"({"items":[{"id":"app","app_store":{"bundle_id":"Com.B"}}]})");
        return f.charts.answer(request);
    });
    const auto result = RevenueCatClient::attribution("com.b", "a", "b", {"sk_a", "sk_b"}, f.transport,
                                                      "https://rc.test/v2", false, 3, true, f.sleeper.sleeper());
    EXPECT_FALSE(result.hasAppleAdsData());
    EXPECT_EQ(listing, 2);
    try {
        RevenueCatClient::attribution(" com.b", "a", "b", {"sk_a", "sk_b"}, f.transport, "https://rc.test/v2", false, 3,
                                      true, f.sleeper.sleeper());
        FAIL();
    } catch (const RevenueCatError& error) {
        EXPECT_EQ(error.kind(), RevenueCatError::Kind::api);  // key A's failure, not appNotFound
    }
}

TEST(AttributionCampaignKeywords, SplitsByAdGroupAndKeepsRowsOnAProceedsBadRequest) {
    AttributionFixture f;
    f.charts.set(FakeChartServer::key("revenue", keywordSeg, "Camp"), {{"kw", 3}});
    f.charts.set(FakeChartServer::key("revenue", keywordSeg, "Camp", "G1"), {{"kw", 1}});
    f.charts.set(FakeChartServer::key("revenue", keywordSeg, "Camp", "G2"), {{"kw", 2}});
    f.charts.set(FakeChartServer::key("revenue", keywordSeg, "Camp", "G1", true), {{"kw", 1}});
    f.charts.fail(FakeChartServer::key("revenue", keywordSeg, "Camp", "G2", true), 400);
    RevenueCatTarget target{
        "sk_attr", std::nullopt, {"proj", std::nullopt}, {"app", std::nullopt, std::nullopt, std::nullopt}};
    const auto rows = RevenueCatClient::campaignKeywords(target, "Camp", "a", "b", {"G1", "G2"}, f.transport,
                                                         "https://rc.test/v2", f.limiter, f.sleeper.sleeper());
    EXPECT_EQ(f.transport->requestCount(), 12u);
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at({"Camp", std::nullopt, "kw"}).revenue, Decimal(3));
    EXPECT_TRUE(rows.at({"Camp", "G1", "kw"}).proceeds);
    EXPECT_FALSE(rows.at({"Camp", "G2", "kw"}).proceeds);

    f.charts.fail(FakeChartServer::key("revenue", keywordSeg, "Camp", "G1", true), 401);
    EXPECT_THROW(RevenueCatClient::campaignKeywords(target, "Camp", "a", "b", {"G1"}, f.transport, "https://rc.test/v2",
                                                    f.limiter, f.sleeper.sleeper()),
                 RevenueCatError);
}

TEST(AttributionCampaignKeywords, AdGroupsSharingAKeywordTextNeedASplit) {
    auto group = [](std::string name, std::vector<std::string> texts) {
        AdGroupNode node;
        node.name = std::move(name);
        for (auto& text : texts) {
            KeywordNode keyword;
            keyword.text = std::move(text);
            node.keywords.push_back(std::move(keyword));
        }
        return node;
    };
    CampaignNode campaign;
    campaign.adGroups = {group("brand", {"Shared"}), group("Generic", {" shared  "}), group("Brand", {"shared"}),
                         group("Solo", {"alone", "alone"}), group("Other", {"x"})};
    EXPECT_EQ(RevenueCatClient::adGroupsNeedingSplit(campaign),
              (std::vector<std::string>{"Brand", "Generic", "brand"}));
    EXPECT_TRUE(RevenueCatClient::adGroupsNeedingSplit(CampaignNode{}).empty());

    // Unicode white space and line breaks around a text do not make it another keyword.
    campaign.adGroups = {group("Web", {"\u00a0shared\u3000"}), group("Paste", {"Shared\u2028"}), group("Plain", {"y"})};
    EXPECT_EQ(RevenueCatClient::adGroupsNeedingSplit(campaign), (std::vector<std::string>{"Paste", "Web"}));
}

}  // namespace
}  // namespace zentor
