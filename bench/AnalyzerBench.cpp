// Rank analyzer benchmark: 20,000 keywords, 200,000 search-term rows and 100,000
// impression-share rows built in memory. The analyzer and the decoding of the same rows from
// JSON answers take turns; prints the median time of each, the analyzer's peak heap, and the
// ratio of the two as the median of the rounds with its spread (the analyzer should cost less
// than decoding its input).

#include "HeapMeter.h"
#include "SideBySide.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/rank/RankAnalyzer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <new>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace zentor;

constexpr int keywordCount = 20000;
constexpr int searchTermRowsPerKeyword = 10;  // 200,000 rows
constexpr int shareRowsPerKeyword = 5;        // 100,000 rows
const char* const countries[] = {"US", "GB", "DE", "FR", "JP"};

std::string variant(int keyword, int j) {
    std::string text = "term " + formatInt(keyword);
    if (j > 0) text += " extra " + formatInt(j);
    return text;
}

AnalyzerInput buildInput() {
    AnalyzerInput input;
    for (int c = 0; c < 50; ++c) {
        Campaign campaign;
        campaign.id = 1000 + c;
        campaign.name = "Campaign " + formatInt(c);
        if (c % 3 == 0) campaign.targetCountries = std::vector<std::string>{"US", "GB", "DE"};
        input.campaigns.push_back(campaign);
    }
    for (int g = 0; g < 500; ++g) {
        AdGroup group;
        group.id = 5000 + g;
        group.name = "Ad group " + formatInt(g);
        group.campaignId = 1000 + g % 50;
        BidStrategy strategy;
        strategy.bid = Money("1.25", "USD");
        group.bidStrategy = strategy;
        input.adGroups.push_back(group);
    }
    for (int k = 0; k < keywordCount; ++k) {
        Keyword keyword;
        keyword.id = 100000 + k;
        keyword.campaignId = 1000 + k % 50;
        keyword.adGroupId = 5000 + k % 500;
        keyword.text = "Term " + formatInt(k);
        keyword.matchType = k % 2 == 0 ? "EXACT" : "BROAD";
        if (k % 4 == 0) keyword.bid = Money("0.90", "USD");
        input.keywords.push_back(keyword);
        input.suggestedBids[keyword.id] = Decimal::parse("1.10").value();

        for (int j = 0; j < searchTermRowsPerKeyword; ++j) {
            SearchTermRow row;
            SearchTermRow::Metadata metadata;
            metadata.campaignId = keyword.campaignId;
            metadata.adGroupId = keyword.adGroupId;
            metadata.searchTermText = variant(k, j % 5);
            metadata.countryOrRegion = countries[(j / 5 + k) % 5];
            SearchTermRow::KeywordRef ref;
            ref.id = keyword.id;
            metadata.keyword = ref;
            row.metadata = metadata;
            ReportMetrics metrics;
            metrics.impressions = 10 + (k * 7 + j * 13) % 400;
            metrics.taps = j;
            metrics.tapInstalls = j / 2;
            metrics.totalInstalls = j / 2 + 1;
            metrics.localSpend = Money("0.75", "USD");
            row.totalMetrics = metrics;
            input.searchTerms.push_back(row);
        }
        for (int i = 0; i < shareRowsPerKeyword; ++i) {
            ImpressionShareRow row;
            row.searchTerm = variant(k, (k * 3 + i) % 5);
            row.countryOrRegion = countries[i];
            row.day = i % 2 == 0 ? "2025-06-01" : "2025-06-02";
            row.appName = "Bench App";
            row.rank = 1 + (k + i) % 6;
            row.lowImpressionShare = 0.1;
            row.highImpressionShare = 0.2 + 0.1 * ((k + i) % 7);
            row.searchPopularity1to5 = 1 + (k + i) % 5;
            input.impressionShare.push_back(row);
        }
    }
    input.rules = RankRules(1, 1, 0.5, 0);
    return input;
}

// The JSON answers Apple would send for these rows, one envelope per kind.
std::string answer(const Json& rows) { return dumpJSON(Json{{"result", {{"rows", rows}}}}); }

}  // namespace

int main() {
    AnalyzerInput input = buildInput();

    std::string keywordsJson;
    std::string searchTermsJson;
    std::string sharesJson;
    {
        Json keywords = Json::array();
        for (const auto& keyword : input.keywords) keywords.push_back(keyword.toJson());
        keywordsJson = dumpJSON(Json{{"result", keywords}});
        Json terms = Json::array();
        for (const auto& row : input.searchTerms) terms.push_back(row.toJson());
        searchTermsJson = answer(terms);
        Json shares = Json::array();
        for (const auto& row : input.impressionShare) shares.push_back(row.toJson());
        sharesJson = answer(shares);
    }

    const int runs = 3;
    long long analyzerPeak = 0;
    std::size_t statusCount = 0;
    const bench::SideBySide times = bench::alternate(
        runs,
        [&] {
            const long long baseline = HeapMeter::resetPeak();
            std::vector<KeywordRankStatus> statuses = RankAnalyzer::analyze(input);
            statusCount = statuses.size();
            analyzerPeak = std::max(analyzerPeak, HeapMeter::peak.load() - baseline);
        },
        [&] {
            std::vector<Keyword> keywords;
            Json keywordAnswer = parseJSON(keywordsJson);
            for (const auto& item : keywordAnswer["result"]) keywords.push_back(Keyword::fromJson(item));
            std::vector<SearchTermRow> terms;
            Json termAnswer = parseJSON(searchTermsJson);
            for (const auto& item : termAnswer["result"]["rows"]) terms.push_back(SearchTermRow::fromJson(item));
            std::vector<ImpressionShareRow> shares;
            Json shareAnswer = parseJSON(sharesJson);
            for (const auto& item : shareAnswer["result"]["rows"]) shares.push_back(ImpressionShareRow::fromJson(item));
            if (keywords.size() + terms.size() + shares.size() == 0) std::abort();
        });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double analyze = times.firstMedian();
    const double decode = times.secondMedian();
    std::cout << "input: " << input.keywords.size() << " keywords, " << input.searchTerms.size()
              << " search-term rows, " << input.impressionShare.size() << " impression-share rows\n"
              << "statuses: " << statusCount << "\n"
              << "analyzer: " << formatFixed(analyze * 1000, 1) << " ms (median of " << runs << ")\n"
              << "analyzer peak heap: " << formatFixed(static_cast<double>(analyzerPeak) / (1024.0 * 1024.0), 1)
              << " MiB\n"
              << "JSON decode of the same rows: " << formatFixed(decode * 1000, 1) << " ms (median of " << runs << ")\n"
              << "analyzer / decode: " << times.ratioText(3) << "\n"
              << "process peak RSS: " << formatFixed(static_cast<double>(usage.ru_maxrss) / 1024.0, 1) << " MiB\n";
    return 0;
}
