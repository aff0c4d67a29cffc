#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/revenuecat/RevenueCatChartAnswer.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zentor {
namespace {

// What a reader made of a body: its result, or the text of its error.
struct Outcome {
    std::optional<RCChartResult> result;
    std::string error;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome outcomeOf(const std::function<RCChartResult()>& read) {
    try {
        return {read(), {}};
    } catch (const RevenueCatError& error) {
        return {std::nullopt, error.technicalDetails()};
    }
}

std::string describe(const Outcome& outcome) {
    if (!outcome.result) return "error: " + outcome.error;
    std::string text = "totals:";
    for (const auto& total : outcome.result->totals) text += " [" + total.name + "]=" + formatShortest(total.value);
    text +=
        "; measure " + outcome.result->measure.value_or("-") + "; currency " + outcome.result->currency.value_or("-");
    text += "; measures";
    for (const auto& name : outcome.result->measureNames) text += " [" + name + "]";
    return text;
}

struct OddChart {
    const char* name;
    std::string body;
    std::optional<std::string> hint;
    bool fastReads;  // false where the fast reader refuses the body and the DOM reader decides
};

const std::string flatSegments = R"("segments":[{"display_name":"A"},{"name":"B"},{"id":"C"},{"id":7}])";
const std::string nestedHead =
    R"({"segments":[{"display_name":"A","nested_measures":[{"display_name":"Revenue","unit":"$"},{"display_name":"Count","unit":"#"}]},)"
    R"({"display_name":"B"},{"display_name":"All","is_total":true}],)";

std::vector<OddChart> oddCharts() {
    std::string deep =
        R"({"values":[{"segment":0,"value":1,"x":)" + std::string(1100, '[') + std::string(1100, ']') + "}]}";
    return {
        {"flat segments as every kind of index",
         "{" + flatSegments +
             R"(,"values":[{"segment":1,"value":1},{"segment":1.0,"value":2},{"segment":-0,"value":3},{"segment":"2","value":4},)"
             R"({"segment":-1,"value":5},{"segment":18446744073709551615,"value":6},{"segment":1.5,"value":7},)"
             R"({"segment":"-2","value":8},{"segment":"Organic","value":9},{"segment":null,"value":10},)"
             R"({"segment":true,"value":11},{"segment":{"a":1},"value":12},{"segment":3,"value":13},{"segment":1e0,"value":14}]})",
         std::nullopt, true},
        {"flat values of every kind",
         "{" + flatSegments +
             R"(,"values":[{"segment":0,"value":"9"},{"segment":0,"value":true},{"segment":0,"value":null},)"
             R"({"segment":0,"value":2.5},{"segment":0,"value":-1e-3},{"segment":0},{"segment":0,"value":18446744073709551615}]})",
         std::nullopt, true},
        {"flat measures picked by hint, number and text",
         R"({"measures":[{"display_name":"Revenue"},{"name":"PROCEEDS"},{"id":"x"},5],"segments":[{"id":"A"}],)"
         R"("values":[{"segment":0,"measure":1,"value":7},{"segment":0,"measure":1.9,"value":1},{"segment":0,"measure":"1","value":2},)"
         R"({"segment":0,"measure":1e300,"value":4},{"segment":0,"measure":0,"value":10},{"segment":0,"measure":null,"value":3}]})",
         "proceeds", true},
        {"flat repeated keys count with their last value",
         R"({"segments":[{"id":"A"},{"id":"B"}],"values":[{"segment":0,"segment":1,"value":1,"value":5},{"value":2,"measure":3,"measure":0}],)"
         R"("yaxis_currency":"EUR","yaxis_currency":"GBP"})",
         std::nullopt, true},
        {"flat list with one element that is no object reads as empty",
         R"({"segments":[{"id":"A"}],"values":[{"segment":0,"value":1},[0,1]]})", std::nullopt, true},
        {"flat currency that is not text", R"({"yaxis_currency":5,"values":[{"value":1}]})", std::nullopt, true},
        {"nested cells of every kind",
         nestedHead + R"("values":[["d",[10,1],[20,"2"],[30,3]],["d",[5],{"a":1},[1,true,9]],["d","7",null],["d"],[],)"
                      R"(["d",[1,2.5],[1,-0.5],[1,1],[99,99],[99,99]]]})",
         std::nullopt, true},
        {"nested measure by hint", nestedHead + R"("values":[["d",[10,1],[20,2]]]})", "REVENUE", true},
        {"nested summary entries",
         nestedHead +
             R"("values":[["d",[1,1],[2,2]]],"summary":{"total":{"A":{"Count":50,"Revenue":9},"B":"8","B":{"Count":"x"},"All":1}}})",
         std::nullopt, true},
        {"nested summary that is no object", nestedHead + R"("values":[["d",[1,1]]],"summary":{"total":[1]}})",
         std::nullopt, true},
        {"nested total flag that is not a flag",
         R"({"segments":[{"display_name":"A","nested_measures":"none","is_total":"true"},{"display_name":"B","is_total":false}],)"
         R"("values":[["d",1,2]]})",
         std::nullopt, true},
        {"nested shape told by its rows", R"({"segments":[{"id":"A"},{"id":"B"}],"values":[["d",1,2],["d",3]]})",
         std::nullopt, true},
        {"nested rows that are not all lists read as empty",
         R"({"segments":[{"id":"A","nested_measures":[]}],"values":[["d",1],{"x":1}]})", std::nullopt, true},
        {"segments and values of the wrong type", R"({"segments":5,"values":"x","measures":{}})", std::nullopt, true},
        {"labels with a zero byte",
         "{\"segments\":[{\"display_name\":\"A\\u0000B\",\"nested_measures\":[{\"display_name\":\"R\"}]},{\"display_"
         "name\":\"A\"}],"
         "\"values\":[[\"d\",[1],[2]]],\"summary\":{\"total\":{\"A\":40,\"A\\u0000B\":30}}}",
         std::nullopt, true},
        {"an empty object", "{}", std::nullopt, true},
        {"a list", "[1,2]", std::nullopt, true},
        {"a text", R"("chart")", std::nullopt, true},
        {"null", "null", std::nullopt, true},
        {"not JSON", "<html>", std::nullopt, false},
        {"empty", "", std::nullopt, false},
        {"white space only", " \r\n\t ", std::nullopt, false},
        {"cut short", R"({"segments":[{"id":"A"}],"values":[{"segment":0,"val)", std::nullopt, false},
        {"a lone brace", "{", std::nullopt, false},
        {"a zero byte", std::string(1, '\0'), std::nullopt, false},
        {"trailing text", R"({"values":[]} x)", std::nullopt, false},
        {"invalid UTF-8", "{\"segments\":[{\"id\":\"\xff\"}]}", std::nullopt, false},
        {"an integer beyond 64 bits", R"({"values":[{"value":123456789012345678901234567890}]})", std::nullopt, false},
        {"a number beyond a double", R"({"values":[{"value":1e400}]})", std::nullopt, false},
        {"nesting deeper than the fast reader goes", deep, std::nullopt, false},
    };
}

// Every odd chart reads the same through the fast reader and the DOM reader, and parseChart
// (the fast reader with the DOM reader behind it) gives that same outcome.
TEST(ChartReaders, ReadOddChartsAlike) {
    for (const OddChart& chart : oddCharts()) {
        SCOPED_TRACE(chart.name);
        const Bytes body = toBytes(chart.body);
        const Outcome dom = outcomeOf([&] { return parseChartWithDOMReader(body, chart.hint); });
        std::optional<Outcome> fast;
        try {
            if (auto result = parseChartWithFastReader(body, chart.hint)) fast = Outcome{std::move(result), {}};
        } catch (const RevenueCatError& error) {
            fast = Outcome{std::nullopt, error.technicalDetails()};
        }
        EXPECT_EQ(fast.has_value(), chart.fastReads);
        if (fast) {
            EXPECT_EQ(*fast, dom) << "fast: " << describe(*fast) << "\nDOM: " << describe(dom);
        }
        const Outcome chosen = outcomeOf([&] { return parseChart(body, chart.hint); });
        EXPECT_EQ(chosen, dom) << "parseChart: " << describe(chosen) << "\nDOM: " << describe(dom);
    }
}

}  // namespace
}  // namespace zentor
