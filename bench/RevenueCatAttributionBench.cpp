// RevenueCat attribution benchmark: rc-sim's generator builds, without HTTP, the chart bodies
// of three projects of 20,000 keywords over 90 days (the revenue charts nested with two
// measures, the others flat), held in memory. Each round, in turn: a plain JSON parse
// (nlohmann) of every body, the chart decode of every body with parseChart, and the
// attribution of the three projects through an in-memory transport, each joined into its
// campaign tree (which decodes the same charts again). Prints the medians of each with their
// spread, "decode ratio" = decode / plain parse (aim 0.5 or less) and "ratio" =
// (attribution and join - decode) / decode, the cost of everything beyond reading the
// answers (aim 1 or less), both as the median of the rounds' ratios with their spread.

#include "SideBySide.h"
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatChartAnswer.h"
#include "ZentorCore/revenuecat/RevenueCatRateLimiter.h"
#include "tools/rc-sim/RcSimData.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zentor;
constexpr int rounds = 3;

// The value of one query item, still percent-encoded (enough to tell the segments apart).
std::string rawQueryValue(const std::string& url, const std::string& name) {
    const auto at = url.find(name + "=");
    if (at == std::string::npos) return {};
    const auto from = at + name.size() + 1;
    return url.substr(from, url.find('&', from) - from);
}

// Answers chart requests with the prepared bodies.
class BodyTransport : public HTTPTransport {
public:
    static std::string key(const std::string& project, const std::string& chart, const std::string& segment,
                           bool proceeds) {
        return project + "|" + chart + "|" + segment + (proceeds ? "|proceeds" : "");
    }
    std::map<std::string, Bytes> bodies;

    HTTPResponse send(const HTTPRequest& request, std::stop_token) override {
        const auto& url = request.url;
        const auto projectAt = url.find("/projects/") + 10;
        const auto chartsAt = url.find("/charts/");
        const std::string project = url.substr(projectAt, chartsAt - projectAt);
        const std::string chart = url.substr(chartsAt + 8, url.find('?') - chartsAt - 8);
        const bool proceeds = url.find("selectors=") != std::string::npos;
        auto found = bodies.find(key(project, chart, rawQueryValue(url, "segment"), proceeds));
        if (found == bodies.end()) return HTTPResponse(404, {}, toBytes("{}"));
        return HTTPResponse(200, {}, found->second);
    }
};

std::vector<CampaignNode> treeOf(const sim::SimAccount& account) {
    std::vector<CampaignNode> campaigns;
    for (const auto& campaign : account.campaigns) {
        CampaignNode node;
        node.id = campaign.id;
        node.name = campaign.name;
        node.childrenLoaded = true;
        for (auto index : account.adGroupsOfCampaign(campaign.id)) {
            const auto& group = account.adGroups[index];
            AdGroupNode groupNode;
            groupNode.id = group.id;
            groupNode.name = group.name;
            for (auto keywordIndex : account.keywordsOfCampaign(campaign.id)) {
                const auto& keyword = account.keywords[keywordIndex];
                if (keyword.adGroupId != group.id) continue;
                KeywordNode keywordNode;
                keywordNode.id = keyword.id;
                keywordNode.text = keyword.text;
                groupNode.keywords.push_back(std::move(keywordNode));
            }
            node.adGroups.push_back(std::move(groupNode));
        }
        campaigns.push_back(std::move(node));
    }
    return campaigns;
}

}  // namespace

int main() {
    sim::SimSizes sizes;
    sizes.apps = 1;
    sizes.campaigns = 20;
    sizes.adGroups = 10;
    sizes.keywords = 100;  // 20 x 10 x 100 = 20,000 keywords
    sizes.days = 90;
    sizes.searchTerms = 20000;  // a text of its own for every keyword
    const auto lastDay = std::chrono::sys_days(std::chrono::year{2026} / std::chrono::March / 31);
    const auto firstDay = lastDay - std::chrono::days(89);
    const std::string start = sim::dayText(firstDay), end = sim::dayText(lastDay);

    std::printf("building the chart bodies of 3 projects (20,000 keywords, 90 days)...\n");
    auto transport = std::make_shared<BodyTransport>();
    std::vector<sim::SimAccount> accounts;
    accounts.reserve(3);
    std::vector<std::string> projects;
    std::vector<std::pair<Bytes, std::optional<std::string>>> decodeWork;  // body, measure hint
    std::size_t totalBytes = 0;
    const std::pair<rcsim::RcLevel, const char*> levels[] = {
        {rcsim::RcLevel::campaign, RevenueCatClient::campaignSegment},
        {rcsim::RcLevel::adGroup, RevenueCatClient::adGroupSegment},
        {rcsim::RcLevel::keyword, RevenueCatClient::keywordSegment}};
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        accounts.push_back(sim::SimAccount::generate(seed, sizes, lastDay));
        const std::string project = "proj_bench_" + std::to_string(seed);
        projects.push_back(project);
        rcsim::RcSimData data(accounts.back(), project);
        for (const auto& [level, segment] : levels) {
            const auto series = data.series(level, firstDay, lastDay, std::nullopt, std::nullopt);
            for (const char* chart : {"trials_new", "initial_conversion", "revenue"}) {
                Bytes body = toBytes(data.chartBody(chart, series));
                totalBytes += body.size();
                const std::optional<std::string> hint =
                    chart == std::string("revenue")              ? std::optional<std::string>("revenue")
                    : chart == std::string("initial_conversion") ? std::optional<std::string>("initial conversions")
                                                                 : std::nullopt;
                decodeWork.emplace_back(body, hint);
                if (chart == std::string("revenue")) {
                    decodeWork.emplace_back(body, std::string("proceeds"));
                    transport->bodies[BodyTransport::key(project, chart, segment, true)] = body;
                }
                transport->bodies[BodyTransport::key(project, chart, segment, false)] = std::move(body);
            }
        }
    }
    std::printf("%zu chart bodies to read, %.1f MB\n", decodeWork.size(), static_cast<double>(totalBytes) / 1e6);

    std::vector<std::vector<CampaignNode>> trees;
    for (const auto& account : accounts) trees.push_back(treeOf(account));
    auto limiter = std::make_shared<RevenueCatRateLimiter>(1'000'000, 60, [] { return 0.0; });
    const Sleeper noWait = [](double, std::stop_token) {};

    std::size_t parsedValues = 0, segments = 0, attributed = 0;
    auto plainParse = [&] {
        parsedValues = 0;
        for (const auto& [body, hint] : decodeWork)
            parsedValues += nlohmann::json::parse(body.begin(), body.end()).size();
    };
    auto decode = [&] {
        segments = 0;
        for (const auto& [body, hint] : decodeWork) segments += parseChart(body, hint).totals.size();
    };
    auto attributeAndJoin = [&] {
        attributed = 0;
        for (std::size_t p = 0; p < projects.size(); ++p) {
            const RevenueCatClient client(RevenueCatTokenSource::fixed("sk_bench"), transport, "https://rc.bench/v2", 3,
                                          limiter, noWait);
            const auto attribution = client.projectAttribution(projects[p], start, end, false, 3, true);
            for (const auto& campaign : attribution.apply(trees[p])) {
                for (const auto& group : campaign.adGroups) {
                    for (const auto& keyword : group.keywords) attributed += keyword.attributed ? 1 : 0;
                }
            }
        }
    };

    // The three take turns, so that a change in the machine's speed reaches all of them.
    std::vector<double> plainTimes, decodeTimes, joinTimes, decodeRatios, joinRatios;
    for (int round = 0; round < rounds; ++round) {
        plainTimes.push_back(bench::secondsOf(plainParse));
        decodeTimes.push_back(bench::secondsOf(decode));
        joinTimes.push_back(bench::secondsOf(attributeAndJoin));
        decodeRatios.push_back(decodeTimes.back() / plainTimes.back());
        joinRatios.push_back((joinTimes.back() - decodeTimes.back()) / decodeTimes.back());
    }

    std::printf("plain JSON parse: %s\n", bench::medianWithSpread(plainTimes, 3, " s").c_str());
    std::printf("decode: %s (%zu segment totals)\n", bench::medianWithSpread(decodeTimes, 3, " s").c_str(), segments);
    std::printf("attribution and join: %s (%zu keyword nodes with numbers)\n",
                bench::medianWithSpread(joinTimes, 3, " s").c_str(), attributed);
    std::printf("decode ratio: %s (decode / plain parse, aim <= 0.5)\n", bench::medianWithSpread(decodeRatios).c_str());
    std::printf("ratio: %s ((attribution and join - decode) / decode, aim <= 1)\n",
                bench::medianWithSpread(joinRatios).c_str());
    return parsedValues > 0 ? 0 : 1;
}
