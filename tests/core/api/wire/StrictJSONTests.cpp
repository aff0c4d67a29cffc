#include "ZentorCore/api/StrictJSON.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zentor;

TEST(StrictJSON, RequiredKeysMustBePresentAndOfTheirType) {
    Json object = parseJSON(R"({"n": 3, "f": 3.0, "x": 3.5, "s": "t", "b": true, "a": [], "null": null})");
    EXPECT_EQ(StrictJSON::requiredInt(object, "n"), 3);
    EXPECT_EQ(StrictJSON::requiredInt(object, "f"), 3);
    EXPECT_EQ(StrictJSON::requiredString(object, "s"), "t");
    EXPECT_TRUE(StrictJSON::requiredBool(object, "b"));
    EXPECT_TRUE(StrictJSON::requiredArray(object, "a").empty());

    struct Failure {
        const char* name;
        std::function<void()> read;
    };
    for (const Failure& failure : std::vector<Failure>{
             {"missing", [&] { StrictJSON::requiredInt(object, "none"); }},
             {"null", [&] { StrictJSON::requiredString(object, "null"); }},
             {"fraction as integer", [&] { StrictJSON::requiredInt(object, "x"); }},
             {"number as text", [&] { StrictJSON::requiredString(object, "n"); }},
             {"text as number", [&] { StrictJSON::requiredNumber(object, "s"); }},
             {"number as flag", [&] { StrictJSON::requiredBool(object, "n"); }},
             {"text as decimal", [&] { StrictJSON::requiredDecimal(object, "s"); }},
             {"object as array", [&] { StrictJSON::requiredArray(parseJSON(R"({"a": {}})"), "a"); }},
             {"not an object", [&] { StrictJSON::requiredInt(parseJSON("[1]"), "n"); }},
         }) {
        SCOPED_TRACE(failure.name);
        EXPECT_THROW(failure.read(), JSONDecodingError);
    }
}

TEST(StrictJSON, OptionalKeysReadNullAsAbsentButRefuseWrongTypes) {
    Json object = parseJSON(R"({"s": "t", "null": null, "n": 1})");
    EXPECT_EQ(StrictJSON::optionalString(object, "s"), "t");
    EXPECT_EQ(StrictJSON::optionalString(object, "null"), std::nullopt);
    EXPECT_EQ(StrictJSON::optionalString(object, "none"), std::nullopt);
    EXPECT_THROW(StrictJSON::optionalString(object, "n"), JSONDecodingError);
}

TEST(StrictJSON, DecimalsRoundTripExactly) {
    for (const char* text : {"0.3", "12.34", "-0.07", "1234567.891", "100", "-5", "9007199254740993"}) {
        SCOPED_TRACE(text);
        Decimal value = *Decimal::parse(text);
        Json object = Json::object();
        object["v"] = StrictJSON::decimalJson(value);
        Json reread = parseJSON(dumpJSON(object));
        EXPECT_EQ(StrictJSON::requiredDecimal(reread, "v"), value);
    }
    Decimal sum = *Decimal::parse("0.1") + *Decimal::parse("0.2");
    EXPECT_EQ(dumpJSON(StrictJSON::decimalJson(sum)), "0.3");
}
