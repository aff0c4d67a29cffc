#include "JsonKeys.h"
#include "ZentorCore/api/AnswerDecoding.h"
#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/ReportRows.h"
#include "ZentorCore/api/Wire.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

namespace zentor {
namespace {

TEST(ReportEnums, RawValuesAndParsing) {
    const std::vector<std::pair<std::string, std::string>> rawTexts = {
        {rawValue(ReportGranularity::daily), "DAILY"},
        {rawValue(ReportGranularity::weekly), "WEEKLY"},
        {rawValue(ReportGranularity::monthly), "MONTHLY"},
        {rawValue(ImpressionShareGranularity::daily), "DAILY"},
        {rawValue(ImpressionShareGranularity::weekly), "WEEKLY_SUN_SAT"},
        {rawValue(ImpressionShareReportType::firstSlot), "FIRST_SLOT"},
        {rawValue(ImpressionShareReportType::allSlots), "ALL_SLOTS"},
    };
    for (const auto& [actual, expected] : rawTexts) EXPECT_EQ(actual, expected);

    EXPECT_EQ(parseReportGranularity("WEEKLY"), ReportGranularity::weekly);
    EXPECT_EQ(parseReportGranularity("MONTHLY"), ReportGranularity::monthly);
    EXPECT_EQ(parseReportGranularity("weekly"), std::nullopt);
    EXPECT_EQ(parseReportGranularity("WEEKLY_SUN_SAT"), std::nullopt);
    EXPECT_EQ(parseImpressionShareGranularity("WEEKLY_SUN_SAT"), ImpressionShareGranularity::weekly);
    EXPECT_EQ(parseImpressionShareGranularity("DAILY"), ImpressionShareGranularity::daily);
    EXPECT_EQ(parseImpressionShareGranularity("WEEKLY"), std::nullopt);
    EXPECT_EQ(parseImpressionShareReportType("ALL_SLOTS"), ImpressionShareReportType::allSlots);
    EXPECT_EQ(parseImpressionShareReportType("FIRST_SLOT"), ImpressionShareReportType::firstSlot);
    EXPECT_EQ(parseImpressionShareReportType("first_slot"), std::nullopt);
    EXPECT_EQ(parseImpressionShareReportType(""), std::nullopt);
}

TEST(ReportMetricsModel, MalformedSpendCostsOnlyTheSpend) {
    ReportMetrics metrics = ReportMetrics::fromJson(Json::parse(
        R"({"localSpend": 12.5, "impressions": "1000", "taps": 40.7, "tapInstalls": 3, "totalInstalls": "4"})"));
    EXPECT_EQ(metrics, (ReportMetrics{std::nullopt, 1000, 40, 3, 4}));

    metrics =
        ReportMetrics::fromJson(Json::parse(R"({"localSpend": {"amount": "12.50", "currency": "USD"}, "taps": "x"})"));
    EXPECT_EQ(metrics, (ReportMetrics{Money("12.50", "USD"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(SearchTermRowModel, UnreadableBlocksAreAbsentAndTheRestKept) {
    SearchTermRow row =
        SearchTermRow::fromJson(Json::parse(R"({"metadata": "oops", "totalMetrics": {"impressions": 9}})"));
    EXPECT_EQ(row.metadata, std::nullopt);
    ASSERT_TRUE(row.totalMetrics.has_value());
    EXPECT_EQ(row.totalMetrics->impressions, 9);

    row = SearchTermRow::fromJson(Json::parse(R"({
        "metadata": {"campaignId": "1", "adGroupId": 2, "searchTermText": "photo", "searchTermSource": "TARGETED",
                     "countryOrRegion": "US", "keyword": "not an object"},
        "totalMetrics": []
    })"));
    ASSERT_TRUE(row.metadata.has_value());
    EXPECT_EQ(row.metadata->campaignId, 1);
    EXPECT_EQ(row.metadata->keyword, std::nullopt);
    EXPECT_EQ(row.totalMetrics, std::nullopt);
}

TEST(SearchTermRowModel, RoundTripsNestedRows) {
    SearchTermRow full{SearchTermRow::Metadata{1, 2, "photo editor", "TARGETED", "US",
                                               SearchTermRow::KeywordRef{3, "photo", "BROAD", 2, Money("1.00", "USD")}},
                       ReportMetrics{Money("3.20", "USD"), 100, 10, 2, 3}};
    EXPECT_EQ(SearchTermRow::fromJson(Json::parse(full.toJson().dump())), full);
    EXPECT_EQ(SearchTermRow{}.toJson(), Json::object());
}

TEST(KeywordReportRowModel, SuggestedBidIsABareNumber) {
    struct Case {
        const char* suggested;
        std::optional<double> expected;
    };
    const std::vector<Case> cases = {
        {R"(1.25)", 1.25},
        {R"("1.25")", 1.25},
        {R"({"amount": "1.25", "currency": "USD"})", std::nullopt},
        {R"("1.25 USD")", std::nullopt},
        {R"(null)", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested);
        Json json = Json::parse(std::string(R"({"insights": {"bidRecommendation": {"suggestedBidAmount": )") +
                                c.suggested + "}}}");
        KeywordReportRow row = KeywordReportRow::fromJson(json);
        ASSERT_TRUE(row.insights && row.insights->bidRecommendation);
        EXPECT_EQ(row.insights->bidRecommendation->suggestedBidAmount, c.expected);
    }
}

TEST(KeywordReportRowModel, RoundTripsNestedRows) {
    KeywordReportRow full{KeywordReportRow::Metadata{7, "timer", "EXACT", 1, 2},
                          ReportMetrics{std::nullopt, 5, 1, 0, 0},
                          KeywordReportRow::Insights{KeywordReportRow::Insights::BidRecommendation{0.85}}};
    EXPECT_EQ(KeywordReportRow::fromJson(Json::parse(full.toJson().dump())), full);

    KeywordReportRow emptyInsights{std::nullopt, std::nullopt, KeywordReportRow::Insights{}};
    EXPECT_EQ(emptyInsights.toJson(), Json::parse(R"({"insights": {}})"));
    EXPECT_EQ(KeywordReportRow::fromJson(emptyInsights.toJson()), emptyInsights);
}

TEST(KeywordReportRowModel, ShorthandsSetOnlyTheIdsAndMetrics) {
    const ReportMetrics metrics{std::nullopt, 5, 1, 0, 0};
    const KeywordReportRow row = KeywordReportRow::forKeyword(7, 2, metrics);
    EXPECT_EQ(row, (KeywordReportRow{KeywordReportRow::Metadata{7, std::nullopt, std::nullopt, std::nullopt, 2},
                                     metrics, std::nullopt}));
    EXPECT_EQ(row.toJson(), Json::parse(R"({"metadata": {"id": 7, "adGroupId": 2}, "totalMetrics": )" +
                                        metrics.toJson().dump() + "}"));

    EXPECT_EQ(KeywordReportRow::forKeyword(std::nullopt, std::nullopt, std::nullopt),
              (KeywordReportRow{KeywordReportRow::Metadata{}, std::nullopt, std::nullopt}));
    EXPECT_EQ(KeywordReportRow::Metadata::forKeyword(9, std::nullopt),
              (KeywordReportRow::Metadata{9, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(EntityReportRowModel, ReadsIdsLeniently) {
    EntityReportRow row = EntityReportRow::fromJson(
        Json::parse(R"({"metadata": {"id": "10", "campaignId": 20.0}, "totalMetrics": {"taps": "3"}})"));
    EXPECT_EQ(row, (EntityReportRow{EntityReportRow::Metadata{10, 20, std::nullopt},
                                    ReportMetrics{std::nullopt, std::nullopt, 3, std::nullopt, std::nullopt}}));
}

TEST(ReportRows, ARowThatIsNotAnObjectFailsTheReport) {
    EXPECT_THROW(SearchTermRow::fromJson(Json::parse(R"("row")")), JSONDecodingError);
    EXPECT_THROW(KeywordReportRow::fromJson(Json::parse(R"(5)")), JSONDecodingError);
    EXPECT_THROW(EntityReportRow::fromJson(Json::parse(R"([])")), JSONDecodingError);
    EXPECT_THROW(ImpressionShareRow::fromJson(Json::parse(R"(null)")), JSONDecodingError);

    Json answer = Json::parse(R"({"rows": [{"searchTerm": "a"}, "broken"]})");
    EXPECT_THROW(RowsResult<ImpressionShareRow>::fromJson(answer, ImpressionShareRow::fromJson), JSONDecodingError);
    answer = Json::parse(R"({"rows": [{"searchTerm": "a"}, {"rank": "2"}]})");
    auto rows = RowsResult<ImpressionShareRow>::fromJson(answer, ImpressionShareRow::fromJson).rows;
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].rank, 2);
}

TEST(ImpressionShareRowModel, ReadsNumbersAsTextAndOnlyTheKnownPopularityKey) {
    ImpressionShareRow row = ImpressionShareRow::fromJson(Json::parse(R"({
        "day": "2024-05-01", "appName": "Snap", "promotedObjectId": 123456789, "countryOrRegion": "US",
        "searchTerm": "photo", "lowImpressionShare": "0.1", "highImpressionShare": 0.2, "rank": "3",
        "searchPopularity": 4, "popularity": 4
    })"));
    ImpressionShareRow expected{"2024-05-01", std::nullopt, "Snap", "123456789", "US",
                                "photo",      0.1,          0.2,    3,           std::nullopt};
    EXPECT_EQ(row, expected);

    row = ImpressionShareRow::fromJson(Json::parse(
        R"({"week": "2024-04-28", "rank": "first", "lowImpressionShare": "10%", "searchPopularity1to5": "5"})"));
    EXPECT_EQ(row, (ImpressionShareRow{std::nullopt, "2024-04-28", std::nullopt, std::nullopt, std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5}));
}

TEST(ImpressionShareRowModel, WritesOnlyPresentFieldsAndReadsBackEqual) {
    ImpressionShareRow minimal{.countryOrRegion = "US", .searchTerm = "photo"};
    Json written = minimal.toJson();
    EXPECT_EQ(keysOf(written), (std::set<std::string>{"searchTerm", "countryOrRegion"}));
    EXPECT_EQ(ImpressionShareRow::fromJson(written), minimal);

    ImpressionShareRow full{"2024-05-01", "2024-04-28", "Snap", "1", "GB", "editor", 0.35, 0.4, 2, 5};
    EXPECT_EQ(ImpressionShareRow::fromJson(Json::parse(full.toJson().dump())), full);
}

TEST(ImpressionShareRowModel, NonFiniteShareIsLeftOutRatherThanWrittenAsNull) {
    ImpressionShareRow row =
        ImpressionShareRow::fromJson(Json::parse(R"({"searchTerm": "x", "lowImpressionShare": "nan"})"));
    ASSERT_TRUE(row.lowImpressionShare.has_value());
    EXPECT_TRUE(std::isnan(*row.lowImpressionShare));
    Json written = row.toJson();
    EXPECT_FALSE(written.contains("lowImpressionShare"));
    EXPECT_EQ(keysOf(written), (std::set<std::string>{"searchTerm"}));
}

}  // namespace
}  // namespace zentor
