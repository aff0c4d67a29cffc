// The two readers of page answers, the DOM one (the models' fromJson) and the fast one
// (ScannedPage), must give the same rows or the same error for whatever Apple sends. One
// table of odd inputs runs through both for every row type the fast reader knows.

#include "ClientTestSupport.h"
#include "ZentorCore/api/Queries.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace zentor {
namespace {

using test::ClientTest;

// Odd values, each put in place of every field of a row (and of its nested blocks).
const std::vector<std::string> oddValues{
    "null",
    "true",
    "false",
    "7",
    "7.0",
    "-3.9",
    "-0",
    "1e3",
    "0.1",
    R"("7")",
    R"("+7")",
    R"("3.9")",
    R"("1e3")",
    R"(" 7")",
    R"("TRUE")",
    R"("False")",
    R"("")",
    R"("abc")",
    R"("inf")",          // ("nan" reads as NaN in both, which no equality can show)
    "9007199254740993",  // an id above 2^53: exact only as an integer
    R"("9007199254740993")",
    "9223372036854775807",
    "9223372036854775808",   // above the signed range: an unsigned JSON number
    "18446744073709551616",  // above every 64-bit integer
    R"("99999999999999999999")",
    "1e30",
    "1.7976931348623157e308",
    "5e-324",
    R"("\u00e9t\u00e9 \ud83d\ude00")",  // escapes, a surrogate pair
    "\"gro\xc3\x9f\"",                  // UTF-8 as it is
    R"("a\u0000b")",
    "{}",
    "[]",
    R"({"amount": "1.5", "currency": "EUR"})",
    R"({"amount": 5, "currency": 7})",
    R"({"amount": null})",
    R"({"value": {"amount": 2}})",
    R"([1, "2", null])",
    std::string(40, '[') + std::string(40, ']'),
    std::string(3000, '[') + std::string(3000, ']'),  // deeper than the fast reader goes
};

// Row templates per row type: every "@" becomes the odd value. The second template keeps a
// readable id so the record's other fields are compared too.
struct OddRowShape {
    std::vector<std::string> templates;
};

std::string fillOddValue(const std::string& pattern, const std::string& value) {
    std::string out;
    for (char c : pattern) {
        if (c == '@') {
            out += value;
        } else {
            out += c;
        }
    }
    return out;
}

const std::string oddMoneyPattern = R"({"amount": @, "currency": @})";
const std::string oddMetricsPattern =
    R"({"localSpend": @, "impressions": @, "taps": @, "tapInstalls": @, "totalInstalls": @})";

template <typename Row>
OddRowShape oddRowShapeOf();

template <>
OddRowShape oddRowShapeOf<ImpressionShareRow>() {
    return {{R"({"day": @, "week": @, "appName": @, "promotedObjectId": @, "countryOrRegion": @, "searchTerm": @,
                "lowImpressionShare": @, "highImpressionShare": @, "rank": @, "searchPopularity1to5": @})"}};
}

template <>
OddRowShape oddRowShapeOf<SearchTermRow>() {
    return {{R"({"metadata": @, "totalMetrics": @})",
             R"({"metadata": {"campaignId": @, "adGroupId": @, "searchTermText": @, "searchTermSource": @,
                 "countryOrRegion": @, "keyword": {"id": @, "text": @, "matchType": @, "adGroupId": @, "bid": )" +
                 oddMoneyPattern + R"(}}, "totalMetrics": )" + oddMetricsPattern + "}",
             R"({"metadata": {"keyword": @}, "totalMetrics": {"localSpend": )" + oddMoneyPattern + "}}"}};
}

template <>
OddRowShape oddRowShapeOf<KeywordReportRow>() {
    return {{R"({"metadata": @, "totalMetrics": @, "insights": @})",
             R"({"metadata": {"id": @, "text": @, "matchType": @, "campaignId": @, "adGroupId": @},
                 "totalMetrics": )" +
                 oddMetricsPattern + R"(, "insights": {"bidRecommendation": @}})",
             R"({"insights": {"bidRecommendation": {"suggestedBidAmount": @}}})"}};
}

template <>
OddRowShape oddRowShapeOf<EntityReportRow>() {
    return {{R"({"metadata": @, "totalMetrics": @})",
             R"({"metadata": {"id": @, "campaignId": @, "adGroupId": @}, "totalMetrics": )" + oddMetricsPattern + "}"}};
}

template <>
OddRowShape oddRowShapeOf<Keyword>() {
    return {{R"({"id": @, "campaignId": @, "adGroupId": @, "text": @, "matchType": @, "bid": @, "status": @,
                "deleted": @, "creationTime": @, "modificationTime": @})",
             R"({"id": 1, "campaignId": @, "adGroupId": @, "text": @, "matchType": @, "bid": )" + oddMoneyPattern +
                 R"(, "status": @, "deleted": @, "creationTime": @, "modificationTime": @})"}};
}

template <>
OddRowShape oddRowShapeOf<AdGroup>() {
    return {{R"({"id": @, "name": @, "campaignId": @, "status": @, "bidStrategy": @, "deleted": @})",
             R"({"id": "1", "name": @, "campaignId": @, "status": @, "deleted": @, "bidStrategy":
                 {"bidStrategyType": @, "bidStrategyGoal": @, "bid": )" +
                 oddMoneyPattern + "}}"}};
}

template <typename Row>
PageShape readerPageShapeOf() {
    if constexpr (std::is_same_v<Row, Keyword> || std::is_same_v<Row, AdGroup>) {
        return PageShape::list;
    } else {
        return PageShape::reportRows;
    }
}

template <typename Row>
std::string readerPageOfRows(const std::string& rows) {
    return readerPageShapeOf<Row>() == PageShape::list ? R"({"result": [)" + rows + "]}"
                                                       : R"({"result": {"rows": [)" + rows + "]}}";
}

// Whole answers that are odd as a whole; "#" stands for one good row of the type.
const std::vector<std::string> oddAnswers{
    "",
    "   ",
    "<html>",
    "null",
    "[]",
    R"({"pagination": {}})",
    R"({"result": null})",
    R"({"result": 5})",
    R"({"result": {}})",
    R"({"result": []})",
    R"({"result": {"rows": null}})",
    R"({"result": {"rows": {}}})",
    R"({"result": [#, 5]})",
    R"({"result": {"rows": [#, "row"]}})",
    R"({"result": [#], "pagination": 5})",
    R"({"result": {"rows": [#]}, "pagination": 5})",
    R"({"result": [#, 5], "pagination": 5})",
    R"({"result": {"rows": [#, 5]}, "pagination": [1]})",
    R"({"result": [#], "result": []})",
    R"({"result": {"rows": [#], "rows": []}})",
    R"({"result": [#, #])",  // truncated
    R"({"result": {"rows": [#, #]})",
    R"({"result": [#, #]}   {})",              // trailing data
    "{\"result\": [#], \"x\": \"\xff\xfe\"}",  // invalid UTF-8
    "{\"result\": {\"rows\": [#]}, \"x\": \"\xc3\"}",
    "{\"result\": [#], \"x\": \"\\ud800\"}",  // a lone surrogate
    "\xef\xbb\xbf{\"result\": [#]}",          // a byte-order mark
    R"({"result": [#], "deep": )" + std::string(3000, '[') + std::string(3000, ']') + "}",
    R"({"result": [#], "big": 1e400})",
};

// What a reader made of an answer: its rows, or the description of its error.
template <typename Row>
using ReaderOutcome = std::variant<std::vector<Row>, std::string>;

template <typename Row>
ReaderOutcome<Row> domReaderOutcome(const std::string& body) {
    try {
        return AdsAPIClient::decode(toBytes(body), detail::domPageReader<Row>(readerPageShapeOf<Row>())).rows;
    } catch (const AdsAPIError& error) {
        return error.description();
    }
}

class PageReadersTest : public ClientTest {
protected:
    // The answer read by the paging loop of the client, which uses the fast reader.
    template <typename Row>
    ReaderOutcome<Row> clientReaderOutcome(const std::string& body) {
        transport->respond(200, body);
        try {
            return client.pagedQuery<Row>(
                "/q", 1000, [](std::int64_t, int) { return JSONValue(JSONValue::Object{}); }, readerPageShapeOf<Row>());
        } catch (const AdsAPIError& error) {
            return error.description();
        }
    }

    template <typename Row>
    void expectBothReadersAgree() {
        std::size_t fastReads = 0;
        for (const std::string& pattern : oddRowShapeOf<Row>().templates) {
            for (const std::string& value : oddValues) {
                std::string row = fillOddValue(pattern, value);
                std::string body = readerPageOfRows<Row>(row + ", " + row);
                SCOPED_TRACE(body.substr(0, 300));
                EXPECT_EQ(clientReaderOutcome<Row>(body), domReaderOutcome<Row>(body));
                if (ScannedPage::scan(toBytes(body), readerPageShapeOf<Row>())) ++fastReads;
            }
        }
        // Nearly every row is one the fast reader takes on itself.
        EXPECT_GT(fastReads, oddValues.size() * oddRowShapeOf<Row>().templates.size() * 3 / 4);

        std::string goodRow = fillOddValue(oddRowShapeOf<Row>().templates.back(), R"("1")");
        for (const std::string& answer : oddAnswers) {
            std::string body = answer;
            bool reportRows = readerPageShapeOf<Row>() == PageShape::reportRows;
            // List answers are for list rows, report answers for report rows.
            if (body.find("\"rows\"") != std::string::npos && !reportRows) continue;
            if (body.find("[#") != std::string::npos && body.find("\"rows\"") == std::string::npos && reportRows)
                continue;
            std::string filled;
            for (char c : body) {
                if (c == '#') {
                    filled += goodRow;
                } else {
                    filled += c;
                }
            }
            SCOPED_TRACE(filled.substr(0, 300));
            EXPECT_EQ(clientReaderOutcome<Row>(filled), domReaderOutcome<Row>(filled));
        }
    }
};

TEST_F(PageReadersTest, ImpressionShareRowsReadAlike) { expectBothReadersAgree<ImpressionShareRow>(); }
TEST_F(PageReadersTest, SearchTermRowsReadAlike) { expectBothReadersAgree<SearchTermRow>(); }
TEST_F(PageReadersTest, KeywordReportRowsReadAlike) { expectBothReadersAgree<KeywordReportRow>(); }
TEST_F(PageReadersTest, EntityReportRowsReadAlike) { expectBothReadersAgree<EntityReportRow>(); }
TEST_F(PageReadersTest, KeywordsReadAlike) { expectBothReadersAgree<Keyword>(); }
TEST_F(PageReadersTest, AdGroupsReadAlike) { expectBothReadersAgree<AdGroup>(); }

TEST_F(PageReadersTest, TheFastReaderTakesPlainPagesAndDeclinesWhatItCannotRead) {
    std::string row = fillOddValue(oddRowShapeOf<Keyword>().templates.back(), "\"7\"");
    EXPECT_TRUE(ScannedPage::scan(toBytes(R"({"result": [)" + row + "]}"), PageShape::list));
    EXPECT_FALSE(ScannedPage::scan(toBytes(R"({"result": [)" + row), PageShape::list));
    EXPECT_FALSE(ScannedPage::scan(Bytes{}, PageShape::list));  // holds no buffer at all
    EXPECT_FALSE(ScannedPage::scan(toBytes(" \n"), PageShape::reportRows));
    EXPECT_FALSE(ScannedPage::scan(
        toBytes(R"({"result": [], "x": )" + std::string(3000, '[') + std::string(3000, ']') + "}"), PageShape::list));

    auto page = ScannedPage::scan(toBytes(R"({"result": {"rows": [{}, {}, {}]}, "pagination": {"totalCount": "9"}})"),
                                  PageShape::reportRows);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->pagingReadable());
    EXPECT_EQ(page->rowCount(), 3u);
    EXPECT_EQ(page->pagination(), (Pagination{std::nullopt, std::nullopt, 9}));
    EXPECT_EQ(page->rows<EntityReportRow>().size(), 3u);
}

}  // namespace
}  // namespace zentor
