// How fast API answers are read into models, against a plain JSON DOM parse (nlohmann) of the
// same bytes: the DOM readers (parse, then the models' fromJson) and the fast reader
// (simdjson, straight into the models) that the paging loop uses for large pages. The three
// take turns; each ratio is the median of the rounds' ratios with its spread. The fast
// reader's "ratio" to the plain parse aims at 0.5 or less.
//
//   cmake -S . -B build-bench -G Ninja -DZENTOR_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_api_decoding && build-bench/bench/bench_api_decoding

#include "SideBySide.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/Queries.h"
#include "ZentorCore/api/ScannedPage.h"
#include "ZentorCore/platform/NumberText.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace zentor;

namespace {

// A page as Apple sends it: 10,000 impression-share rows, numbers partly as text.
Bytes impressionSharePage(int rows) {
    Json list = Json::array();
    const char* countries[] = {"US", "GB", "DE", "FR", "JP"};
    for (int i = 0; i < rows; ++i) {
        list.push_back({
            {"date", "2025-06-" + padLeft(formatInt(1 + i % 28), 2)},
            {"appName", "Example Maps & Travel"},
            {"adamId", "1234567890"},
            {"countryOrRegion", countries[i % 5]},
            {"searchTerm", "search term number " + formatInt(i)},
            {"lowImpressionShare", (i % 10) / 10.0},
            {"highImpressionShare", formatShortest((i % 10 + 1) / 10.0)},
            {"rank", i % 3 == 0 ? Json(formatInt(i % 7 + 1)) : Json(i % 7 + 1)},
            {"searchPopularity", i % 5 + 1},
            {"day", "2025-06-" + padLeft(formatInt(1 + i % 28), 2)},
            {"promotedObjectId", 1234567890},
            {"searchPopularity1to5", i % 5 + 1},
        });
    }
    Json page = {{"data", {{"impressionShareMetricsList", nullptr}}},
                 {"result", {{"rows", list}}},
                 {"pagination", {{"offset", 0}, {"itemsPerPage", rows}, {"totalCount", rows}}}};
    return toBytes(page.dump());
}

// 1,000 keywords of an ad group, with bids and time stamps.
Bytes keywordPage(int rows) {
    Json list = Json::array();
    for (int i = 0; i < rows; ++i) {
        list.push_back({
            {"id", 700000000 + i},
            {"campaignId", 123456789},
            {"adGroupId", 987654321},
            {"text", "keyword text " + formatInt(i)},
            {"status", i % 4 == 0 ? "PAUSED" : "ACTIVE"},
            {"matchType", i % 2 == 0 ? "EXACT" : "BROAD"},
            {"bidAmount", {{"amount", formatFixed(0.5 + i % 50 / 10.0, 2)}, {"currency", "USD"}}},
            {"bid", {{"amount", formatFixed(0.5 + i % 50 / 10.0, 2)}, {"currency", "USD"}}},
            {"deleted", false},
            {"creationTime", "2024-11-02T10:11:12.000"},
            {"modificationTime", "2025-06-01T08:09:10.000"},
        });
    }
    Json page = {{"data", list},
                 {"result", list},
                 {"pagination", {{"totalResults", rows}, {"startIndex", 0}, {"itemsPerPage", rows}}}};
    return toBytes(page.dump());
}

template <typename Row>
void measure(const char* name, const Bytes& bytes, std::size_t rows, QueryPage<Row> (*readPage)(const Json&),
             PageShape shape, int runs) {
    std::size_t sink = 0;
    std::vector<double> plain, decoded, fast, decodedRatios, fastRatios;
    for (int run = 0; run < runs; ++run) {
        plain.push_back(bench::secondsOf([&] { sink += parseJSON(bytes).size(); }));
        decoded.push_back(bench::secondsOf([&] { sink += AdsAPIClient::decode(bytes, readPage).rows.size(); }));
        fast.push_back(bench::secondsOf([&] { sink += ScannedPage::scan(bytes, shape)->template rows<Row>().size(); }));
        decodedRatios.push_back(decoded.back() / plain.back());
        fastRatios.push_back(fast.back() / plain.back());
    }
    auto rate = [&](const std::vector<double>& seconds) {
        return formatFixed(static_cast<double>(rows) / bench::median(seconds) / 1e6, 2) + " M rows/s";
    };
    std::vector<double> plainMs, decodedMs, fastMs;
    for (double t : plain) plainMs.push_back(t * 1e3);
    for (double t : decoded) decodedMs.push_back(t * 1e3);
    for (double t : fast) fastMs.push_back(t * 1e3);
    std::string line = std::string(name) + ": " + formatInt(static_cast<std::int64_t>(rows)) + " rows, " +
                       formatFixed(static_cast<double>(bytes.size()) / 1e6, 2) + " MB\n" +
                       "  plain JSON parse : " + bench::medianWithSpread(plainMs, 2, " ms") + ", " + rate(plain) +
                       "\n" + "  decode to models : " + bench::medianWithSpread(decodedMs, 2, " ms") + ", " +
                       rate(decoded) + "\n" + "  ratio decode/parse: " + bench::medianWithSpread(decodedRatios) + "\n" +
                       "  fast reader to models: " + bench::medianWithSpread(fastMs, 2, " ms") + ", " + rate(fast) +
                       "\n" + "  ratio: " + bench::medianWithSpread(fastRatios, 3) +
                       " (fast reader / plain parse, aim <= 0.5)\n";
    std::fputs(line.c_str(), stdout);
    if (sink == 0) std::fputs("(no rows)\n", stdout);
}

}  // namespace

int main() {
    Bytes share = impressionSharePage(10000);
    Bytes keywords = keywordPage(1000);
    measure<ImpressionShareRow>("impression-share page", share, 10000, &rowsPage<ImpressionShareRow>,
                                PageShape::reportRows, 20);
    measure<Keyword>("keyword page", keywords, 1000, &listPage<Keyword>, PageShape::list, 100);
    return 0;
}
