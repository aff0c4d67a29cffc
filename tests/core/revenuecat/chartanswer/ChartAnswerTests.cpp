#include "ZentorCore/revenuecat/RevenueCatChartAnswer.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

RCChartResult chartOf(const std::string& json, std::optional<std::string> hint = std::nullopt) {
    return parseChart(toBytes(json), hint);
}

std::vector<RCSegmentTotal> totalsOf(const std::string& json, std::optional<std::string> hint = std::nullopt) {
    return chartOf(json, std::move(hint)).totals;
}

using Totals = std::vector<RCSegmentTotal>;

TEST(ChartAnswerFlat, SumsValuesPerSegmentInOrderOfFirstAppearance) {
    const std::string segments = R"("segments":[{"display_name":"A"},{"name":"B"}])";
    EXPECT_EQ(totalsOf("{" + segments +
                       R"(,"values":[{"segment":0,"value":3},{"segment":1,"value":5},{"segment":0,"value":4}]})"),
              (Totals{{"A", 7}, {"B", 5}}));
    EXPECT_EQ(
        totalsOf("{" + segments +
                 R"(,"values":[{"segment":"1","value":2},{"segment":"Organic","value":1},{"segment":0,"value":1}]})"),
        (Totals{{"B", 2}, {"Organic", 1}, {"A", 1}}));
    // No segment, a segment out of range, a text value (skipped) and a text "segment" that is an out-of-range integer.
    EXPECT_EQ(
        totalsOf(
            "{" + segments +
            R"(,"values":[{"value":1},{"segment":7,"value":2},{"segment":0,"value":"9"},{"segment":"9","value":1}]})"),
        (Totals{{"Total", 3}, {"9", 1}}));
}

TEST(ChartAnswerFlat, PicksTheHintedMeasureAndReadsCurrencyOnlyFromTheAnswer) {
    const std::string doc =
        R"({"measures":[{"display_name":"Revenue","unit":"$"},{"display_name":"Proceeds"}],"segments":[{"id":"A"}],)"
        R"("values":[{"segment":0,"measure":0,"value":10},{"segment":0,"measure":1,"value":7},{"segment":0,"value":1}]})";
    const auto proceeds = chartOf(doc, "proceeds");
    EXPECT_EQ(proceeds.totals, (Totals{{"A", 8}}));
    EXPECT_EQ(proceeds.measureNames, (std::vector<std::string>{"revenue", "proceeds"}));
    EXPECT_FALSE(proceeds.measure);
    EXPECT_FALSE(proceeds.currency);  // a "$" unit says nothing in the flat shape
    EXPECT_EQ(totalsOf(doc), (Totals{{"A", 11}}));
    EXPECT_EQ(chartOf(R"({"yaxis_currency":"EUR","values":[]})").currency, "EUR");
}

TEST(ChartAnswerNested, SumsColumnsPerSegment) {
    const auto result = chartOf(R"({"segments":[{"display_name":"A"},{"display_name":"B"},{"display_name":"C"}],)"
                                R"("values":[["2025-01-01",1,2,3,99],["2025-01-02",4],["2025-01-03",1,"2",null]]})");
    EXPECT_EQ(result.totals, (Totals{{"A", 6}, {"B", 4}, {"C", 3}}));
    EXPECT_FALSE(result.measure);
}

TEST(ChartAnswerNested, ChoosesTheMeasureAndTheCurrency) {
    const std::string doc =
        R"({"segments":[{"display_name":"A","nested_measures":[{"display_name":"Revenue","unit":"$"},{"display_name":"Count","unit":"#"}]},)"
        R"({"display_name":"B"},{"display_name":"All","is_total":true}],)"
        R"("values":[["d",[10,1],[20,2],[30,3]],["d",[5,1],[1,1]]]})";
    const auto counted = chartOf(doc);
    EXPECT_EQ(counted.measure, "Count");
    EXPECT_EQ(counted.totals, (Totals{{"A", 2}, {"B", 3}}));
    EXPECT_EQ(counted.currency, "USD");
    const auto revenue = chartOf(doc, "revenue");
    EXPECT_EQ(revenue.measure, "Revenue");
    EXPECT_EQ(revenue.totals, (Totals{{"A", 15}, {"B", 21}}));
    EXPECT_EQ(revenue.measureNames, (std::vector<std::string>{"Revenue", "Count"}));
}

TEST(ChartAnswerNested, PrefersTheSummary) {
    const std::string head =
        R"({"segments":[{"display_name":"A","nested_measures":[{"display_name":"Revenue","unit":"$"}]},{"display_name":"B"}],)"
        R"("values":[["d",[1],[2]]],"summary":{"total":)";
    EXPECT_EQ(totalsOf(head + R"({"A":{"Revenue":50}}}})"), (Totals{{"A", 50}, {"B", 2}}));
    EXPECT_EQ(totalsOf(head + R"({"A":7,"B":"8"}}})"), (Totals{{"A", 7}, {"B", 8}}));
}

TEST(ChartAnswerErrors, OnlyNonJSONAndNonObjectsFail) {
    for (const auto& [body, text] : {std::pair{std::string("[1,2]"), std::string("chart is not an object")},
                                     std::pair{std::string("<html>"), std::string("not JSON")}}) {
        try {
            chartOf(body);
            ADD_FAILURE() << body;
        } catch (const RevenueCatError& error) {
            EXPECT_EQ(error.kind(), RevenueCatError::Kind::decoding);
            EXPECT_EQ(error.technicalDetails(), text);
        }
    }
    EXPECT_TRUE(totalsOf(R"({"segments":5,"values":"x"})").empty());
}

}  // namespace
}  // namespace zentor
