// Drill-down load benchmark: the real drillDown (API client, libcurl, the two-phase loader
// and the builder) against the simulator started as a child process with one app of 50
// campaigns × 10 ad groups × 40 keywords (20,000 keywords) and 50 ms of latency on every API
// answer. A recording transport keeps every request a first load sends; a "null client"
// sends the same requests again through the same libcurl transport, grouped and run at once
// the way the loader runs them (the overview's two calls together; then the active campaigns,
// then the idle ones, at most six at a time, each campaign's calls together and each call's
// pages one after the other), and only reads the bytes. The two take turns five times.
// Prints the median wall times and the median of the rounds' ratios with its spread (the
// loader's own cost; aim 1.2 or less),
// the peak heap of a load and its ratio to the heap the finished DrillDownResult holds
// (aim 3 or less).
//
// The timed runs go without heap counting; a last load measures the memory.

#include "HeapMeter.h"
#include "SideBySide.h"
#include "SimProcess.h"
#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/drill/DrillService.h"
#include "ZentorCore/platform/BoundedParallel.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/rank/ZentorService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zentor;
constexpr int latencyMs = 50;
constexpr int timedRounds = 5;
constexpr const char* benchToken = "drill-load-bench-token";
const std::vector<std::string> simSizes{"--accounts", "1",  "--apps",     "1",  "--campaigns", "50",
                                        "--adgroups", "10", "--keywords", "40", "--days",      "30"};

double mebibytes(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The simulator's fixed token: no token endpoint in the measured loads.
class FixedToken : public AccessTokenProviding {
public:
    std::string accessToken(std::stop_token) override { return benchToken; }
    void invalidate() override {}
};

// Passes every request on and keeps a copy, in the order they were sent, while recording.
class RecordingTransport : public HTTPTransport {
public:
    explicit RecordingTransport(std::shared_ptr<HTTPTransport> inner) : inner_(std::move(inner)) {}

    HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) override {
        {
            std::lock_guard lock(mutex_);
            if (recording_) requests_.push_back(request);
        }
        return inner_->send(request, stop);
    }

    void record(bool on) {
        std::lock_guard lock(mutex_);
        recording_ = on;
    }
    std::vector<HTTPRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    std::shared_ptr<HTTPTransport> inner_;
    mutable std::mutex mutex_;
    bool recording_ = false;
    std::vector<HTTPRequest> requests_;
};

// One API call of the load: its pages, sent one after the other.
using Call = std::vector<HTTPRequest>;

struct CampaignCalls {
    std::int64_t campaignId = 0;
    std::vector<Call> calls;  // 2 for an idle campaign, 4 (with the reports) for an active one
};

// The recorded load, regrouped as the loader ran it.
struct LoadShape {
    std::vector<Call> overview;
    std::vector<CampaignCalls> active;
    std::vector<CampaignCalls> idle;
    std::size_t requests = 0;
};

std::string pathOf(const std::string& url) {
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : url.substr(slash, url.find('?', slash) - slash);
}

// The campaign a request is about (its "campaignId" condition), or 0 for the overview's.
std::int64_t campaignOf(const HTTPRequest& request) {
    if (!request.body) return 0;
    const Json body = parseJSON(*request.body);
    const Json* filters = member(body, "filters");
    if (!filters || !filters->is_array()) return 0;
    for (const Json& filter : *filters) {
        if (decodePlainString(filter, "field") != std::optional<std::string>("campaignId")) continue;
        if (const Json* value = member(filter, "value")) return lenientInt(*value).value_or(0);
    }
    return 0;
}

// Calls are told apart by campaign and path; campaigns keep the order in which they started.
LoadShape shapeOf(const std::vector<HTTPRequest>& requests) {
    std::vector<std::pair<std::int64_t, std::vector<std::pair<std::string, Call>>>> campaigns;
    std::vector<std::pair<std::string, Call>> overview;
    auto addTo = [](std::vector<std::pair<std::string, Call>>& calls, const std::string& path,
                    const HTTPRequest& request) {
        auto call = std::find_if(calls.begin(), calls.end(), [&](const auto& entry) { return entry.first == path; });
        if (call == calls.end()) call = calls.insert(calls.end(), {path, {}});
        call->second.push_back(request);
    };
    for (const HTTPRequest& request : requests) {
        const std::int64_t campaignId = campaignOf(request);
        if (campaignId == 0) {
            addTo(overview, pathOf(request.url), request);
            continue;
        }
        auto campaign = std::find_if(campaigns.begin(), campaigns.end(),
                                     [&](const auto& entry) { return entry.first == campaignId; });
        if (campaign == campaigns.end()) campaign = campaigns.insert(campaigns.end(), {campaignId, {}});
        addTo(campaign->second, pathOf(request.url), request);
    }
    LoadShape shape;
    shape.requests = requests.size();
    for (auto& [path, call] : overview) shape.overview.push_back(std::move(call));
    for (auto& [campaignId, calls] : campaigns) {
        CampaignCalls entry{campaignId, {}};
        for (auto& [path, call] : calls) entry.calls.push_back(std::move(call));
        (entry.calls.size() > 2 ? shape.active : shape.idle).push_back(std::move(entry));
    }
    return shape;
}

// The bytes of one call's answers, its pages sent one after the other.
std::int64_t sendCall(HTTPTransport& transport, const Call& call) {
    std::int64_t bytes = 0;
    for (const HTTPRequest& page : call) {
        const HTTPResponse response = transport.send(page);
        if (response.status != 200) throw std::runtime_error("the replay got status " + formatInt(response.status));
        bytes += static_cast<std::int64_t>(response.body.size());
    }
    return bytes;
}

// Calls sent at once, each on a thread of its own, as the loader sends them.
std::int64_t sendTogether(HTTPTransport& transport, const std::vector<Call>& calls) {
    std::vector<std::future<std::int64_t>> running;
    running.reserve(calls.size());
    for (const Call& call : calls) {
        running.push_back(std::async(std::launch::async, [&transport, &call] { return sendCall(transport, call); }));
    }
    std::int64_t bytes = 0;
    for (auto& call : running) bytes += call.get();
    return bytes;
}

// The null client: the recorded load sent again, in the loader's grouping and concurrency.
std::int64_t replay(HTTPTransport& transport, const LoadShape& shape) {
    std::int64_t bytes = sendTogether(transport, shape.overview);
    for (const std::vector<CampaignCalls>* campaigns : {&shape.active, &shape.idle}) {
        boundedParallelAsEachFinishes(
            *campaigns, static_cast<std::size_t>(DrillService::drillConcurrency),
            [&](const CampaignCalls& campaign, std::stop_token) { return sendTogether(transport, campaign.calls); },
            [&](std::int64_t campaignBytes) { bytes += campaignBytes; });
    }
    return bytes;
}

}  // namespace

int main() {
    HeapMeter::metering.store(false);
    curlGlobalInit();

    std::vector<std::string> arguments{"--port",  "0",        "--seed",       "2026",
                                       "--token", benchToken, "--latency-ms", formatInt(latencyMs)};
    arguments.insert(arguments.end(), simSizes.begin(), simSizes.end());
    std::cout << "starting the simulator..." << std::endl;
    bench::SimProcess sim(arguments);

    const std::map<std::string, std::string> environment{
        {ServiceEndpoints::apiBaseVariable, sim.baseUrl() + "/v1"},
    };
    const ServiceEndpoints endpoints = ServiceEndpoints::current([&](const char* name) -> std::optional<std::string> {
        auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional(found->second);
    });

    auto curl = std::make_shared<CurlTransport>();
    auto recorder = std::make_shared<RecordingTransport>(curl);
    const AdsAPIClient userClient(recorder, std::make_shared<FixedToken>(), std::nullopt, endpoints.apiBaseURL,
                                  liveSleeper());

    // Set-up, not measured: the ad account and its app (this also opens a connection).
    const std::int64_t org = userClient.acls().front().adAccount.id;
    const DrillService service(userClient.with(org));
    const std::vector<AppEntry> apps = ZentorService(userClient.with(org)).apps();
    if (apps.empty()) return 1;
    const std::string adamId = apps.front().adamId;
    const auto today = std::chrono::system_clock::now();
    auto load = [&] { return service.drillDown(adamId, ImpressionShareGranularity::daily, 14, today, false); };

    // A first load records the requests and opens the connections the loads use, so that
    // the timed loader and the null client both start with them open.
    recorder->record(true);
    DrillDownResult result = load();
    recorder->record(false);
    const LoadShape shape = shapeOf(recorder->requests());
    std::int64_t adGroups = 0, keywords = 0, loaded = 0;
    for (const CampaignNode& campaign : result.campaigns) {
        loaded += campaign.childrenLoaded ? 1 : 0;
        adGroups += static_cast<std::int64_t>(campaign.adGroups.size());
        for (const AdGroupNode& group : campaign.adGroups) keywords += static_cast<std::int64_t>(group.keywords.size());
    }
    const std::size_t warnings = result.warnings.size();
    result = DrillDownResult();

    // The loader and the null client over the same libcurl transport, taking turns; the
    // medians even out the noise of a shared machine.
    std::int64_t bytes = 0;
    const bench::SideBySide walls = bench::alternate(
        timedRounds,
        [&] {
            result = load();
            result = DrillDownResult();
        },
        [&] { bytes = replay(*curl, shape); });

    // One more load for its peak heap and what its result holds.
    HeapMeter::metering.store(true);
    const long long heapBefore = HeapMeter::resetPeak();
    result = load();
    const long long loadPeak = HeapMeter::peak.load() - heapBefore;
    const long long resultHeap = HeapMeter::inUse.load() - heapBefore;
    HeapMeter::metering.store(false);

    auto count = [](auto n) { return formatInt(static_cast<std::int64_t>(n)); };
    std::cout << "account: " << count(result.campaigns.size()) << " campaigns (" << count(loaded) << " loaded, "
              << count(shape.active.size()) << " active, " << count(shape.idle.size()) << " idle), " << count(adGroups)
              << " ad groups, " << count(keywords) << " keywords; latency " << count(latencyMs) << " ms\n"
              << "warnings: " << count(warnings) << "\n"
              << "requests: " << count(shape.requests)
              << "; answers read by the null client: " << formatFixed(mebibytes(bytes), 1) << " MiB\n"
              << "loader wall: " << bench::medianWithSpread(walls.first, 3, " s") << "\n"
              << "null client wall: " << bench::medianWithSpread(walls.second, 3, " s") << "\n"
              << "wall ratio: " << walls.ratioText(3) << " (loader / null client, aim <= 1.2)\n"
              << "load peak heap: " << formatFixed(mebibytes(loadPeak), 1) << " MiB\n"
              << "DrillDownResult heap: " << formatFixed(mebibytes(resultHeap), 1) << " MiB\n"
              << "memory ratio: " << formatFixed(static_cast<double>(loadPeak) / static_cast<double>(resultHeap), 2)
              << " (aim <= 3)\n";
    return 0;
}
