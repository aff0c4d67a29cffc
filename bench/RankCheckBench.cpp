// Rank-check benchmark: the real check (token provider, libcurl, API client, service) against
// the simulator started as a child process with a large account (50 campaigns, 20,000
// keywords, about 200,000 search-term rows and 100,000 impression-share rows) and 50 ms of
// latency on every API answer.
//
// In the same run it replays the check's requests through a "null client": the same requests
// in the same order and concurrency (the campaign list, then each campaign's requests one
// after the other with four campaigns at a time, then the impression-share pages), through
// the same transport, reading only the bytes. The check and the null client take turns
// three times. It prints both median wall times and client CPU times (the simulator's CPU is
// its own process's), and "ratio" = check wall / null wall as the median of the rounds with
// its spread (aim 1.2 or less): what the check's own work costs on top of fetching.
//
// It also prints the requests sent, the most requests in flight at once, the wall time
// against the ideal time (the latency times the request rounds on the critical path), and
// the check's peak heap against the size of the decoded data (aim below 3).
//
// Memory comes first, from a check in a process that has not checked before: "heap kept
// after check" is the live heap once the check's result is dropped minus the live heap
// before it (aim 5 MiB or less), and the resident size after the check, its result held,
// is set against the resident size before plus the result's live heap (aim 1.5 or less).
// Then one check records its requests for the null client, then the timed turns (left out with
// RANK_BENCH_MEMORY_ONLY set).

#include "HeapMeter.h"
#include "SideBySide.h"
#include "SimProcess.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/api/DateRangeSplitter.h"
#include "ZentorCore/api/FastJSONMemory.h"
#include "ZentorCore/api/GeneratedKeyPair.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/BoundedParallel.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/rank/ZentorService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace zentor;
using Steady = std::chrono::steady_clock;

constexpr int latencyMs = 50;
constexpr int timedRounds = 3;
// 50 campaigns of 4 ad groups of 100 keywords: 20,000 keywords. A broad keyword matches 17
// of the app's other terms, which with 1 to 3 countries per campaign gives about 200,000
// search-term rows; 5,000 terms in 10 countries over two weeks give 100,000 impression-share
// rows.
const std::vector<std::string> simSizes{"--accounts", "1",  "--apps",       "1",   "--campaigns",    "50",
                                        "--adgroups", "4",  "--keywords",   "100", "--search-terms", "5000",
                                        "--days",     "30", "--auto-terms", "17"};

double mebibytes(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Counts what goes through it: requests, the most at once, and the requests of each
// campaign (by the campaignId condition of the body) or else of each path.
class MeteredTransport : public HTTPTransport {
public:
    explicit MeteredTransport(std::shared_ptr<HTTPTransport> inner) : inner_(std::move(inner)) {}

    HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) override {
        const std::optional<std::int64_t> campaign = campaignOf(request);
        {
            std::lock_guard lock(mutex_);
            if (recording_) recorded_.push_back({request, campaign});
            ++sent_;
            peakInFlight_ = std::max(peakInFlight_, ++inFlight_);
            if (campaign) {
                ++byCampaign_[*campaign];
            } else {
                ++byPath_[pathOf(request.url)];
            }
        }
        struct Leave {
            MeteredTransport& self;
            ~Leave() {
                std::lock_guard lock(self.mutex_);
                --self.inFlight_;
            }
        } leave{*this};
        const auto started = Steady::now();
        HTTPResponse response = inner_->send(request, stop);
        const double seconds = std::chrono::duration<double>(Steady::now() - started).count();
        std::lock_guard lock(mutex_);
        if (campaign) {
            secondsByCampaign_[*campaign] += seconds;
        } else {
            secondsByPath_[pathOf(request.url)] += seconds;
        }
        return response;
    }

    // One request as the check sent it, with the campaign it belongs to (if any).
    struct Sent {
        HTTPRequest request;
        std::optional<std::int64_t> campaign;
    };

    // Requests are recorded while recording is on.
    void setRecording(bool on) {
        std::lock_guard lock(mutex_);
        recording_ = on;
    }
    std::vector<Sent> recorded() const {
        std::lock_guard lock(mutex_);
        return recorded_;
    }

    void reset() {
        std::lock_guard lock(mutex_);
        sent_ = 0;
        peakInFlight_ = 0;
        byCampaign_.clear();
        byPath_.clear();
        secondsByCampaign_.clear();
        secondsByPath_.clear();
    }
    const std::shared_ptr<HTTPTransport>& inner() const { return inner_; }
    std::int64_t sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    int peakInFlight() const {
        std::lock_guard lock(mutex_);
        return peakInFlight_;
    }
    std::int64_t requestsOf(std::int64_t campaign) const {
        std::lock_guard lock(mutex_);
        auto found = byCampaign_.find(campaign);
        return found == byCampaign_.end() ? 0 : found->second;
    }
    // Seconds spent waiting for the answers of one campaign's requests, or of one path's.
    double secondsOf(std::int64_t campaign) const {
        std::lock_guard lock(mutex_);
        auto found = secondsByCampaign_.find(campaign);
        return found == secondsByCampaign_.end() ? 0 : found->second;
    }
    double secondsTo(const std::string& pathEnd) const {
        std::lock_guard lock(mutex_);
        double total = 0;
        for (const auto& [path, seconds] : secondsByPath_)
            if (endsWith(path, pathEnd)) total += seconds;
        return total;
    }
    std::int64_t requestsTo(const std::string& pathEnd) const {
        std::lock_guard lock(mutex_);
        std::int64_t count = 0;
        for (const auto& [path, n] : byPath_)
            if (endsWith(path, pathEnd)) count += n;
        return count;
    }

private:
    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    static std::string pathOf(const std::string& url) {
        const auto scheme = url.find("://");
        const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        return slash == std::string::npos ? "/" : url.substr(slash, url.find('?', slash) - slash);
    }

    static std::optional<std::int64_t> campaignOf(const HTTPRequest& request) {
        if (!request.body) return std::nullopt;
        try {
            const Json body = parseJSON(*request.body);
            const Json* filters = member(body, "filters");
            if (!filters || !filters->is_array()) return std::nullopt;
            for (const Json& filter : *filters) {
                if (decodePlainString(filter, "field") != std::optional<std::string>("campaignId")) continue;
                if (const Json* value = member(filter, "value")) return lenientInt(*value);
            }
        } catch (const std::exception&) {}
        return std::nullopt;
    }

    std::shared_ptr<HTTPTransport> inner_;
    mutable std::mutex mutex_;
    bool recording_ = false;
    std::vector<Sent> recorded_;
    std::int64_t sent_ = 0;
    int inFlight_ = 0;
    int peakInFlight_ = 0;
    std::map<std::int64_t, std::int64_t> byCampaign_;
    std::map<std::string, std::int64_t> byPath_;
    std::map<std::int64_t, double> secondsByCampaign_;
    std::map<std::string, double> secondsByPath_;
};

// Makespan, in request rounds, of loads taken in order by `workers` workers, each load
// taking the next free worker: how the service's sliding window runs them when every
// request takes the same time.
template <typename Duration>
Duration windowMakespan(const std::vector<Duration>& rounds, std::size_t workers) {
    std::vector<Duration> freeAt(workers, 0);
    for (Duration load : rounds) {
        auto first = std::min_element(freeAt.begin(), freeAt.end());
        *first += load;
    }
    return *std::max_element(freeAt.begin(), freeAt.end());
}

// CPU seconds of this process, all threads. The simulator runs in a process of its own, so
// this is the client's CPU.
double processCPUSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The null client: sends the recorded requests again in the check's order and concurrency
// and only reads the bytes. Requests before the first campaign load (the token, the campaign
// list) go one after the other; then each campaign's requests in order, `window` campaigns at
// a time in the order they started; then the rest (the impression-share pages) in order.
std::size_t replayAsNullClient(HTTPTransport& transport, const std::vector<MeteredTransport::Sent>& sent,
                               std::size_t window) {
    std::vector<HTTPRequest> before, after;
    std::vector<std::int64_t> campaignOrder;
    std::map<std::int64_t, std::vector<HTTPRequest>> byCampaign;
    for (const auto& one : sent) {
        if (one.campaign) {
            if (!byCampaign.count(*one.campaign)) campaignOrder.push_back(*one.campaign);
            byCampaign[*one.campaign].push_back(one.request);
        } else if (campaignOrder.empty()) {
            before.push_back(one.request);
        } else {
            after.push_back(one.request);
        }
    }
    std::size_t bytes = 0;
    for (const auto& request : before) bytes += transport.send(request).body.size();
    std::vector<std::size_t> loaded =
        boundedParallelMap(campaignOrder, window, [&](std::int64_t campaign, std::stop_token stop) {
            std::size_t campaignBytes = 0;
            for (const auto& request : byCampaign.at(campaign))
                campaignBytes += transport.send(request, stop).body.size();
            return campaignBytes;
        });
    for (std::size_t campaignBytes : loaded) bytes += campaignBytes;
    for (const auto& request : after) bytes += transport.send(request).body.size();
    return bytes;
}

long long peakRSSKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main() {
    // The timed run goes without heap counting (it slows every allocation of the parallel
    // loads); a second run measures the memory.
    HeapMeter::metering.store(false);
    curlGlobalInit();
    const GeneratedKeyPair keys = GeneratedKeyPair::generate();
    const std::string keyPath = bench::temporaryKeyFile(keys.publicKeyPEM, "rank-check-bench-key");
    if (keyPath.empty()) return 1;

    std::vector<std::string> arguments{"--port",       "0",     "--seed",       "2026",
                                       "--public-key", keyPath, "--latency-ms", formatInt(latencyMs)};
    arguments.insert(arguments.end(), simSizes.begin(), simSizes.end());
    std::cout << "starting the simulator..." << std::endl;
    bench::SimProcess sim(arguments);
    unlink(keyPath.c_str());

    // The addresses as the application finds them when pointed at the simulator.
    const std::map<std::string, std::string> environment{
        {ServiceEndpoints::apiBaseVariable, sim.baseUrl() + "/v1"},
        {ServiceEndpoints::tokenVariable, sim.baseUrl() + "/auth/oauth2/token"},
    };
    const ServiceEndpoints endpoints = ServiceEndpoints::current([&](const char* name) -> std::optional<std::string> {
        auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional(found->second);
    });

    auto transport = std::make_shared<MeteredTransport>(std::make_shared<CurlTransport>());
    Credentials credentials{"SEARCHADS.bench", "SEARCHADS.bench-team", "bench-key", keys.privateKeyPEM, std::nullopt};
    auto tokens = std::make_shared<TokenProvider>(credentials, *transport, endpoints.tokenURL);
    const AdsAPIClient userClient(transport, tokens, std::nullopt, endpoints.apiBaseURL, liveSleeper());

    // Set-up, not measured: the ad account and its app.
    const std::int64_t org = userClient.acls().front().adAccount.id;
    const AdsAPIClient client = userClient.with(org);
    const std::vector<AppEntry> apps = ZentorService(client).apps();
    if (apps.empty()) return 1;
    const std::string adamId = apps.front().adamId;

    CheckRequest request;
    request.adamId = adamId;
    request.granularity = ImpressionShareGranularity::weekly;
    request.days = 14;
    request.slot = ImpressionShareReportType::firstSlot;
    request.today = std::chrono::system_clock::now();
    request.includePaused = true;  // all 50 campaigns take part

    // Memory first, in a process that has not checked before: the live heap and the resident
    // size before a check, with its result held, and once the result is dropped. The heap
    // counter also gives the check's peak.
    HeapMeter::metering.store(true);
    tokens->invalidate();
    const long long liveBefore = HeapMeter::liveHeapBytes();
    const long long residentBefore = HeapMeter::residentBytes();
    const long long heapBefore = HeapMeter::resetPeak();
    CheckResult result = ZentorService(client).check(request);
    const long long checkPeak = HeapMeter::peak.load() - heapBefore;
    const long long liveWithResult = HeapMeter::liveHeapBytes();
    const long long residentAfter = HeapMeter::residentBytes();
    const std::size_t statusCount = result.statuses.size();
    result = CheckResult();
    const long long liveAfter = HeapMeter::liveHeapBytes();
    const long long resultHeap = liveWithResult - liveAfter;
    const long long heapKept = liveAfter - liveBefore;
    HeapMeter::metering.store(false);
    if (std::getenv("RANK_BENCH_MEMORY_ONLY")) {
        std::cout << "live result: " << formatFixed(mebibytes(resultHeap), 1)
                  << " MiB; resident before: " << formatFixed(mebibytes(residentBefore), 1)
                  << " MiB; resident after check: " << formatFixed(mebibytes(residentAfter), 1) << " MiB\n"
                  << "heap kept after check: " << formatFixed(mebibytes(heapKept), 1) << " MiB\n"
                  << "resident after check / (resident before + live result): "
                  << formatFixed(static_cast<double>(residentAfter) / static_cast<double>(residentBefore + resultHeap),
                                 2)
                  << " (aim <= 1.5)\n";
        return 0;
    }

    // A check that records its requests for the null client (not timed).
    transport->setRecording(true);
    tokens->invalidate();
    result = ZentorService(client).check(request);
    transport->setRecording(false);
    if (result.statuses.size() != statusCount) {
        std::cerr << "the second check judged " << formatInt(static_cast<std::int64_t>(result.statuses.size()))
                  << " rows, the first " << formatInt(static_cast<std::int64_t>(statusCount)) << "\n";
        return 1;
    }
    result = CheckResult();
    const std::vector<MeteredTransport::Sent> recorded = transport->recorded();

    // The check, with a token of its own to fetch as a first check would, and the null client
    // over the same requests through the same transport, taking turns.
    std::vector<double> checkCPUs, nullCPUs;
    double listed = 0, loaded = 0, shared = 0, lastWall = 0;
    std::int64_t sent = 0;
    int peakInFlight = 0;
    double listSeconds = 0, shareSeconds = 0;
    std::size_t nullBytes = 0;
    const bench::SideBySide walls = bench::alternate(
        timedRounds,
        [&] {
            tokens->invalidate();
            transport->reset();
            const double cpuBefore = processCPUSeconds();
            const auto started = Steady::now();
            // Phase ends from the progress reports: the campaign list, the last campaign load,
            // the impression share.
            auto since = [&] { return std::chrono::duration<double>(Steady::now() - started).count(); };
            result = ZentorService(client).check(request, [&](const CheckProgress& progress) {
                if (progress.completed == 0) listed = since();
                if (progress.completed + 1 == progress.total) loaded = since();
                if (progress.completed == progress.total) shared = since();
            });
            lastWall = since();
            checkCPUs.push_back(processCPUSeconds() - cpuBefore);
            result = CheckResult();
            sent = transport->sent();
            peakInFlight = transport->peakInFlight();
            listSeconds = transport->secondsTo("/campaigns/query");
            shareSeconds = transport->secondsTo("/insights/apps/impression-share/query");
        },
        [&] {
            const double cpuBefore = processCPUSeconds();
            nullBytes = replayAsNullClient(*transport->inner(), recorded, ZentorService::maxConcurrentLoads);
            nullCPUs.push_back(processCPUSeconds() - cpuBefore);
        });
    const double wall = walls.firstMedian();

    // The critical path: the campaign list, the campaign loads four at a time, then the
    // impression-share pages one after the other. The token endpoint answers without latency.
    const std::vector<Campaign> campaigns = client.campaigns(adamId);
    std::vector<std::int64_t> loadRounds;
    std::vector<double> loadSeconds;
    std::int64_t loadRequests = 0;
    for (const Campaign& campaign : campaigns) {
        if (campaign.deleted.value_or(false)) continue;
        loadRounds.push_back(transport->requestsOf(campaign.id));
        loadSeconds.push_back(transport->secondsOf(campaign.id));
        loadRequests += loadRounds.back();
    }
    // The same critical path with the simulator's real answer times (its own work and the
    // transfer on top of the latency) in place of the latency: what the check could reach if
    // its own work between requests cost nothing.
    const double answered = listSeconds + windowMakespan(loadSeconds, ZentorService::maxConcurrentLoads) + shareSeconds;
    const std::int64_t listRounds = transport->requestsTo("/campaigns/query") - 1;  // less the one just sent
    const std::int64_t shareRounds = transport->requestsTo("/insights/apps/impression-share/query");
    const std::int64_t loadMakespan = windowMakespan(loadRounds, ZentorService::maxConcurrentLoads);
    const std::int64_t lowerBound = std::max(
        (loadRequests + 3) / 4, loadRounds.empty() ? 0 : *std::max_element(loadRounds.begin(), loadRounds.end()));
    const std::int64_t rounds = listRounds + loadMakespan + shareRounds;
    const double ideal = static_cast<double>(rounds) * latencyMs / 1000.0;

    // The decoded data: every row the check reads, fetched again and held at once (without
    // the parsers' buffers, which a check frees when it ends).
    HeapMeter::metering.store(true);
    const long long heapBeforeData = HeapMeter::inUse.load();
    struct CampaignRows {
        std::vector<Keyword> keywords;
        std::vector<AdGroup> adGroups;
        std::vector<SearchTermRow> searchTerms;
        std::vector<KeywordReportRow> keywordRows;
    };
    const DayRange range = DateRangeSplitter::lookback(request.days, request.granularity, request.today);
    std::vector<CampaignRows> data =
        boundedParallelMap(campaigns, 8, [&](const Campaign& campaign, std::stop_token stop) {
            return CampaignRows{client.keywords(campaign.id, stop), client.adGroups(campaign.id, stop),
                                client.searchTermReport(campaign.id, range.start, range.end, std::nullopt, stop),
                                client.keywordReport(campaign.id, range.start, range.end, std::nullopt, stop)};
        });
    const std::vector<ImpressionShareRow> shares =
        client.impressionShare(adamId, {}, range.start, range.end, request.granularity, request.slot);
    releaseIdleFastParsers();
    const long long decoded = HeapMeter::inUse.load() - heapBeforeData;
    std::int64_t keywords = 0, searchTerms = 0;
    for (const auto& rows : data) {
        keywords += static_cast<std::int64_t>(rows.keywords.size());
        searchTerms += static_cast<std::int64_t>(rows.searchTerms.size());
    }

    auto count = [](auto n) { return formatInt(static_cast<std::int64_t>(n)); };
    std::cout << "account: " << count(campaigns.size()) << " campaigns, " << count(keywords) << " keywords, "
              << count(searchTerms) << " search-term rows, " << count(shares.size())
              << " impression-share rows; latency " << count(latencyMs) << " ms\n"
              << "statuses: " << count(statusCount) << "\n"
              << "check wall: " << bench::medianWithSpread(walls.first, 3, " s") << ", client CPU "
              << formatFixed(bench::median(checkCPUs), 2) << " s\n"
              << "null client wall: " << bench::medianWithSpread(walls.second, 3, " s") << ", client CPU "
              << formatFixed(bench::median(nullCPUs), 2) << " s (" << count(recorded.size()) << " requests, "
              << formatFixed(static_cast<double>(nullBytes) / 1e6, 1) << " MB)\n"
              << "ratio: " << walls.ratioText(3) << " (check wall / null wall, aim <= 1.2)\n"
              << "last check's wall time: " << formatFixed(lastWall, 3) << " s (campaign list "
              << formatFixed(listed, 3) << ", loads " << formatFixed(loaded - listed, 3) << ", impression share "
              << formatFixed(shared - loaded, 3) << ", analysis " << formatFixed(lastWall - shared, 3) << ")\n"
              << "requests sent: " << count(sent) << " (campaign list " << count(listRounds) << ", campaign loads "
              << count(loadRequests) << ", impression share " << count(shareRounds) << ", token 1)\n"
              << "peak requests in flight: " << count(peakInFlight) << "\n"
              << "critical path: " << count(rounds) << " rounds (list " << count(listRounds) << " + loads "
              << count(loadMakespan) << " [lower bound " << count(lowerBound) << "] + impression share "
              << count(shareRounds) << ")\n"
              << "ideal time: " << formatFixed(ideal, 3) << " s\n"
              << "wall / ideal: " << formatFixed(wall / ideal, 3) << " (aim <= 1.2)\n"
              << "critical path with the simulator's real answer times: " << formatFixed(answered, 3) << " s (list "
              << formatFixed(listSeconds, 3) << ", impression share " << formatFixed(shareSeconds, 3)
              << "); wall / that: " << formatFixed(wall / answered, 3) << "\n"
              << "check peak heap: " << formatFixed(mebibytes(checkPeak), 1) << " MiB\n"
              << "decoded data: " << formatFixed(mebibytes(decoded), 1) << " MiB\n"
              << "peak heap / decoded data: "
              << formatFixed(static_cast<double>(checkPeak) / static_cast<double>(decoded), 2) << " (aim < 3)\n"
              << "live heap before the first check: " << formatFixed(mebibytes(liveBefore), 1) << " MiB, resident "
              << formatFixed(mebibytes(residentBefore), 1) << " MiB\n"
              << "live result: " << formatFixed(mebibytes(resultHeap), 1)
              << " MiB; resident after check: " << formatFixed(mebibytes(residentAfter), 1) << " MiB\n"
              << "heap kept after check: " << formatFixed(mebibytes(heapKept), 1)
              << " MiB (live heap after the check with its result dropped, minus before; aim <= 5)\n"
              << "resident after check / (resident before + live result): "
              << formatFixed(static_cast<double>(residentAfter) / static_cast<double>(residentBefore + resultHeap), 2)
              << " (aim <= 1.5)\n"
              << "process peak RSS: " << formatFixed(static_cast<double>(peakRSSKiB()) / 1024.0, 1) << " MiB\n";
    return 0;
}
