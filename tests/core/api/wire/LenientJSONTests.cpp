#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/LenientJSONTemplates.h"

#include <gtest/gtest.h>

using namespace zentor;

namespace {

Json wrap(const std::string& valueJson) { return parseJSON(R"({"k": )" + valueJson + "}"); }

template <typename T>
struct Case {
    std::string json;  // the value under "k"; empty means the key is missing
    std::optional<T> expected;
};

template <typename T, typename Read>
void runTable(const std::vector<Case<T>>& cases, Read read) {
    for (const auto& c : cases) {
        SCOPED_TRACE("value: " + (c.json.empty() ? std::string("<missing>") : c.json));
        Json object = c.json.empty() ? Json::object() : wrap(c.json);
        EXPECT_EQ(read(object, "k"), c.expected);
    }
}

}  // namespace

TEST(LenientJSON, IntegerRule) {
    runTable<std::int64_t>(
        {
            {"7", 7},
            {"7.0", 7},
            {R"("7")", 7},
            {R"("+7")", 7},
            {"3.9", 3},
            {R"("3.9")", 3},
            {"-3.9", -3},
            {R"("-3.9")", -3},
            {R"("1e3")", 1000},
            {R"(" 7")", std::nullopt},
            {R"("7 ")", std::nullopt},
            {R"("abc")", std::nullopt},
            {"true", std::nullopt},
            {"null", std::nullopt},
            {"{}", std::nullopt},
            {"[1]", std::nullopt},
            {"", std::nullopt},
            {R"("nan")", std::nullopt},
            {R"("inf")", std::nullopt},
            {"1e30", std::nullopt},
            {R"("99999999999999999999")", std::nullopt},
            {"9223372036854775807", INT64_MAX},
        },
        decodeLenientInt);
}

TEST(LenientJSON, TextRule) {
    runTable<std::string>(
        {
            {R"("abc")", "abc"},
            {"42", "42"},
            {"42.0", "42"},
            {"12.5", "12.5"},
            {"false", "false"},
            {"true", "true"},
            {"null", std::nullopt},
            {"[]", std::nullopt},
            {"", std::nullopt},
        },
        decodeLenientString);
}

TEST(LenientJSON, NumberRule) {
    runTable<double>(
        {
            {"0.25", 0.25},
            {R"("0.25")", 0.25},
            {"3", 3.0},
            {R"("12%")", std::nullopt},
            {R"(" 1")", std::nullopt},
            {"true", std::nullopt},
            {"null", std::nullopt},
        },
        decodeLenientDouble);
}

TEST(LenientJSON, FlagRule) {
    runTable<bool>(
        {
            {"true", true},
            {R"("true")", true},
            {R"("TRUE")", true},
            {R"("False")", false},
            {"false", false},
            {"1", std::nullopt},
            {R"("1")", std::nullopt},
            {R"("yes")", std::nullopt},
            {"null", std::nullopt},
        },
        decodeLenientBool);
}

TEST(LenientJSON, PlainOptionalsDoNotConvert) {
    Json object = parseJSON(R"({"s": 5, "i": "5", "b": "true", "s2": "x", "i2": 5, "b2": false})");
    EXPECT_EQ(decodePlainString(object, "s"), std::nullopt);
    EXPECT_EQ(decodePlainInt(object, "i"), std::nullopt);
    EXPECT_EQ(decodePlainBool(object, "b"), std::nullopt);
    EXPECT_EQ(decodePlainString(object, "s2"), "x");
    EXPECT_EQ(decodePlainInt(object, "i2"), 5);
    EXPECT_EQ(decodePlainBool(object, "b2"), false);
}

TEST(LenientJSON, RequiredIdentifierFailsWithItsKey) {
    EXPECT_EQ(decodeRequiredId(parseJSON(R"({"id": "12"})")), 12);
    try {
        decodeRequiredId(parseJSON(R"({"id": null})"));
        FAIL() << "expected a decoding error";
    } catch (const JSONDecodingError& error) {
        EXPECT_EQ(error.description(), "id");
    }
}

TEST(LenientJSON, TextWithEmptyDefault) {
    EXPECT_EQ(decodeStringOrEmpty(parseJSON(R"({"a": 3})"), "a"), "3");
    EXPECT_EQ(decodeStringOrEmpty(parseJSON(R"({"a": {}})"), "a"), "");
}

TEST(LenientJSON, TolerantNestedReadSwallowsFailures) {
    Json object = parseJSON(R"({"list": "not a list", "ok": [1, 2]})");
    auto readInts = [](const Json& value) {
        return readArray(value, [](const Json& item) { return item.get<int>(); });
    };
    EXPECT_EQ(decodeTolerant(object, "list", readInts), std::nullopt);
    EXPECT_EQ(decodeTolerant(object, "ok", readInts), (std::vector<int>{1, 2}));
    EXPECT_EQ(decodeTolerant(object, "missing", readInts), std::nullopt);
}

TEST(LenientJSON, NonObjectsHaveNoFields) {
    EXPECT_EQ(decodeLenientInt(parseJSON("[1]"), "k"), std::nullopt);
    EXPECT_THROW(requireObject(parseJSON("\"text\"")), JSONDecodingError);
}
