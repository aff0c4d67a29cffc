#include "ZentorCore/api/AnswerDecoding.h"
#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/Wire.h"

#include <gtest/gtest.h>

using namespace zentor;

namespace {

std::vector<std::int64_t> readIds(const Json& value) {
    return readArray(value, [](const Json& item) { return decodeRequiredId(item); });
}

}  // namespace

TEST(Envelope, ReadsResultAndPagination) {
    auto envelope = Envelope<std::vector<std::int64_t>>::fromJson(
        parseJSON(
            R"({"result": [{"id": 1}, {"id": "2"}], "pagination": {"offset": 0, "pageSize": "2", "totalCount": 5}})"),
        readIds);
    EXPECT_EQ(envelope.result, (std::vector<std::int64_t>{1, 2}));
    ASSERT_TRUE(envelope.pagination);
    EXPECT_EQ(*envelope.pagination, (Pagination{0, 2, 5}));
}

TEST(Envelope, ShapeFailures) {
    EXPECT_THROW(Envelope<std::vector<std::int64_t>>::fromJson(parseJSON(R"({"pagination": {}})"), readIds),
                 JSONDecodingError);
    EXPECT_THROW(
        Envelope<std::vector<std::int64_t>>::fromJson(parseJSON(R"({"result": [], "pagination": 3})"), readIds),
        JSONDecodingError);
    EXPECT_THROW(Envelope<std::vector<std::int64_t>>::fromJson(parseJSON(R"({"result": [{"name": "x"}]})"), readIds),
                 JSONDecodingError);
    auto withoutPaging = Envelope<std::vector<std::int64_t>>::fromJson(parseJSON(R"({"result": []})"), readIds);
    EXPECT_FALSE(withoutPaging.pagination);
}

TEST(RowsResult, RowsAreOptionalButAFailingRowFailsAll) {
    auto readRow = [](const Json& row) { return decodeRequiredId(row); };
    EXPECT_FALSE(RowsResult<std::int64_t>::fromJson(parseJSON("{}"), readRow).rows);
    auto rows = RowsResult<std::int64_t>::fromJson(parseJSON(R"({"rows": [{"id": 4}]})"), readRow);
    EXPECT_EQ(rows.rows, (std::vector<std::int64_t>{4}));
    EXPECT_THROW(RowsResult<std::int64_t>::fromJson(parseJSON(R"({"rows": [{"id": 4}, {}]})"), readRow),
                 JSONDecodingError);
}

TEST(Pagination, WritesOnlyPresentFields) {
    Pagination pagination{3, std::nullopt, std::nullopt};
    EXPECT_EQ(dumpJSON(pagination.toJson()), R"({"offset":3})");
    EXPECT_EQ(Pagination::fromJson(pagination.toJson()), pagination);
}

TEST(APIErrorBody, ToleratesMalformedDetailsAndNumericCodes) {
    APIErrorBody body = APIErrorBody::fromJson(parseJSON(R"({"code": 5000, "message": "bad", "details": "oops"})"));
    EXPECT_EQ(body.code, "5000");
    EXPECT_EQ(body.message, "bad");
    EXPECT_FALSE(body.details);
}

TEST(APIErrorBody, DetailInfoIsAnyJSON) {
    APIErrorBody body = APIErrorBody::fromJson(
        parseJSON(R"({"details": [{"code": "E1", "message": "m", "info": {"max": 100}}, {"message": "x"}]})"));
    ASSERT_TRUE(body.details);
    ASSERT_EQ(body.details->size(), 2u);
    EXPECT_EQ((*body.details)[0].info, JSONValue::object({{"max", 100}}));
    EXPECT_FALSE((*body.details)[1].code);
    EXPECT_EQ(APIErrorBody::fromJson(body.toJson()), body);
}

TEST(ErrorEnvelope, ErrorMustBeAnObjectWhenPresent) {
    EXPECT_FALSE(ErrorEnvelope::fromJson(parseJSON("{}")).error);
    EXPECT_THROW(ErrorEnvelope::fromJson(parseJSON(R"({"error": "text"})")), JSONDecodingError);
}
