#include "ZentorCore/api/JSONValue.h"
#include "ZentorCore/api/LenientJSON.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace zentor;

TEST(JSONValue, DecodesEachCaseOfAMixedArray) {
    JSONValue value = JSONValue::fromJson(parseJSON(R"([1, 1.5, "1", true, null, {"a": []}])"));
    JSONValue expected = JSONValue::array({JSONValue(1), JSONValue::number(1.5), JSONValue("1"), JSONValue(true),
                                           JSONValue::null(), JSONValue::object({{"a", JSONValue::array({})}})});
    EXPECT_EQ(value, expected);
    ASSERT_NE(value.asArray(), nullptr);
    EXPECT_EQ((*value.asArray())[0].kind(), JSONValue::Kind::int_);
    EXPECT_EQ((*value.asArray())[1].kind(), JSONValue::Kind::double_);
}

TEST(JSONValue, ObjectRoundTripsThroughText) {
    JSONValue condition = JSONValue::object({{"field", "campaignId"}, {"value", 7}});
    EXPECT_EQ(JSONValue::fromJson(parseJSON(condition.dump())), condition);
    EXPECT_EQ(condition.dump(), R"({"field":"campaignId","value":7})");
}

TEST(JSONValue, EqualityFollowsCaseAndContent) {
    EXPECT_NE(JSONValue(1), JSONValue::number(1.0));
    EXPECT_EQ(JSONValue::number(0.5), JSONValue::number(0.5));
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(JSONValue::number(nan), JSONValue::number(nan));
    EXPECT_NE(JSONValue::array({1, 2}), JSONValue::array({2, 1}));
    EXPECT_EQ(JSONValue::object({{"a", 1}, {"b", 2}}), JSONValue::object({{"b", 2}, {"a", 1}}));
    EXPECT_EQ(JSONValue::null(), JSONValue());
    EXPECT_NE(JSONValue("1"), JSONValue(1));
}

TEST(JSONValue, LargeAndFractionalNumbersKeepTheirCase) {
    EXPECT_EQ(JSONValue::fromJson(parseJSON("9223372036854775807")), JSONValue(INT64_MAX));
    EXPECT_EQ(JSONValue::fromJson(parseJSON("18446744073709551615")).kind(), JSONValue::Kind::double_);
    EXPECT_EQ(JSONValue::fromJson(parseJSON("-2.25")), JSONValue::number(-2.25));
}

TEST(JSONValue, WriterReplacesInvalidUTF8InsteadOfThrowing) {
    JSONValue broken(
        std::string("a\xff"
                    "b"));
    EXPECT_NO_THROW({
        std::string text = broken.dump();
        EXPECT_FALSE(text.empty());
    });
}

TEST(JSONValue, ParseErrorIsADecodingError) {
    EXPECT_THROW(parseJSON("{not json"), JSONDecodingError);
    EXPECT_THROW(parseJSON(""), JSONDecodingError);
}

TEST(JSONValue, ParseErrorNeverQuotesTheInput) {
    // Files and answers that fail to parse may hold keys or tokens.
    try {
        parseJSON(R"({"secret": "sk_live_abcdef" oops})");
        FAIL() << "expected a decoding error";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.description().find("sk_live"), std::string::npos);
        EXPECT_NE(error.description().find("byte"), std::string::npos);
    }
}
