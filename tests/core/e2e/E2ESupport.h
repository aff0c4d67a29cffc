#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/Credentials.h"
#include "ZentorCore/api/DateRangeSplitter.h"
#include "ZentorCore/api/GeneratedKeyPair.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/api/TokenProvider.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/rank/RankAnalyzer.h"
#include "ZentorCore/rank/ZentorService.h"
#include "tools/ads-sim/SimServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zentor::e2e {

// Every account in these tests ends its activity on this day and checks run the day after,
// so the data and the ranges are the same on every run.
inline constexpr std::chrono::sys_days lastDay{std::chrono::year{2026} / 3 / 31};
inline const TimePoint checkDay = std::chrono::sys_days{lastDay + std::chrono::days{1}};

inline const sim::SimSizes smallAccount{
    .accounts = 1, .apps = 2, .campaigns = 6, .adGroups = 2, .keywords = 9, .searchTerms = 12, .days = 40};

// Passes every request on and remembers its address, so tests can count the requests made.
class RecordingTransport : public HTTPTransport {
public:
    explicit RecordingTransport(std::shared_ptr<HTTPTransport> inner) : inner_(std::move(inner)) {}

    HTTPResponse send(const HTTPRequest& request, std::stop_token stop = {}) override {
        {
            std::lock_guard lock(mutex_);
            urls_.push_back(request.url);
        }
        return inner_->send(request, stop);
    }

    // How many requests went to exactly this address.
    int sentTo(const std::string& url) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(urls_.begin(), urls_.end(), url));
    }
    // How many requests went to an address holding `part`.
    int containing(const std::string& part) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(
            urls_.begin(), urls_.end(), [&](const std::string& url) { return url.find(part) != std::string::npos; }));
    }

private:
    std::shared_ptr<HTTPTransport> inner_;
    mutable std::mutex mutex_;
    std::vector<std::string> urls_;
};

// A simulator started with a fresh key pair's public half, so only client secrets signed
// by the private half get tokens.
struct SimInstance {
    GeneratedKeyPair keys = GeneratedKeyPair::generate();
    std::unique_ptr<sim::SimServer> server;

    // `adjust` changes the options (faults, sizes) before the simulator starts.
    explicit SimInstance(std::uint64_t seed, const std::function<void(sim::SimOptions&)>& adjust = {}) {
        sim::SimOptions options;
        options.seed = seed;
        options.sizes = smallAccount;
        options.publicKeyPEM = keys.publicKeyPEM;
        options.clientId = "SEARCHADS.e2e-client";
        options.teamId = "SEARCHADS.e2e-team";
        options.keyId = "e2e-key";
        if (adjust) adjust(options);
        options.port = 0;
        server = std::make_unique<sim::SimServer>(std::move(options), lastDay);
        server->start();
    }

    const sim::SimAccount& account() { return server->account(); }
    std::int64_t org() { return account().orgs.front().id; }
    const sim::SimApp& app() { return account().apps.front(); }

    // The addresses as the application finds them when the environment points at this
    // simulator.
    ServiceEndpoints endpoints() {
        const std::map<std::string, std::string> environment{
            {ServiceEndpoints::apiBaseVariable, server->baseUrl() + "/v1/"},
            {ServiceEndpoints::tokenVariable, server->baseUrl() + "/auth/oauth2/token"},
            {ServiceEndpoints::appStoreLookupVariable, server->baseUrl()},
        };
        return ServiceEndpoints::current([environment](const char* name) -> std::optional<std::string> {
            auto found = environment.find(name);
            return found == environment.end() ? std::nullopt : std::optional(found->second);
        });
    }

    Credentials credentials() {
        return Credentials{"SEARCHADS.e2e-client", "SEARCHADS.e2e-team", "e2e-key", keys.privateKeyPEM, org()};
    }
};

// The live client stack for one simulator: libcurl, the token provider with real client
// secrets, and the API client; only the sleeper records instead of waiting.
struct LiveStack {
    ServiceEndpoints endpoints;
    std::shared_ptr<RecordingTransport> transport;
    std::shared_ptr<TokenProvider> tokens;
    RecordingSleeper sleeper;
    std::optional<AdsAPIClient> client;

    explicit LiveStack(SimInstance& sim, Clock clock = systemClock())
        : endpoints(sim.endpoints()),
          transport(std::make_shared<RecordingTransport>(std::make_shared<CurlTransport>())),
          tokens(std::make_shared<TokenProvider>(sim.credentials(), *transport, endpoints.tokenURL, std::move(clock))) {
        client.emplace(transport, tokens, sim.org(), endpoints.apiBaseURL, sleeper.sleeper());
    }

    int tokenRequests() const { return transport->sentTo(endpoints.tokenURL); }
};

// What a check must find, worked out without the service: the campaigns and keywords that
// take part are chosen from the simulator's own records, their rows are fetched one call at
// a time, and the analyzer judges them.
inline CheckResult expectedCheck(SimInstance& sim, const AdsAPIClient& client, const CheckRequest& request) {
    CheckResult expected;
    expected.range = DateRangeSplitter::lookback(request.days, request.granularity, request.today);
    AnalyzerInput input;
    const std::vector<Campaign> campaigns = client.campaigns(request.adamId);
    std::set<std::int64_t> taking;
    for (const sim::SimCampaign& campaign : sim.account().campaigns) {
        if (campaign.adamId != request.adamId || campaign.deleted) continue;
        if (campaign.status == "ENABLED" || request.includePaused) taking.insert(campaign.id);
        if (campaign.status != "ENABLED" && request.includePaused) {
            if (!expected.pausedCampaignIds) expected.pausedCampaignIds.emplace();
            expected.pausedCampaignIds->push_back(campaign.id);
        }
    }
    if (!expected.pausedCampaignIds) expected.pausedCampaignIds.emplace();
    for (const Campaign& campaign : campaigns) {
        if (!taking.count(campaign.id)) continue;
        input.campaigns.push_back(campaign);
        std::set<std::int64_t> enabled;
        for (std::size_t index : sim.account().keywordsOfCampaign(campaign.id)) {
            const sim::SimKeyword& keyword = sim.account().keywords[index];
            if (keyword.status == "ENABLED" && !keyword.deleted) enabled.insert(keyword.id);
        }
        if (enabled.empty()) continue;
        for (Keyword& keyword : client.keywords(campaign.id))
            if (enabled.count(keyword.id)) input.keywords.push_back(std::move(keyword));
        for (AdGroup& group : client.adGroups(campaign.id)) input.adGroups.push_back(std::move(group));
        for (SearchTermRow& row : client.searchTermReport(campaign.id, expected.range.start, expected.range.end))
            input.searchTerms.push_back(std::move(row));
        for (const KeywordReportRow& row :
             client.keywordReport(campaign.id, expected.range.start, expected.range.end)) {
            if (!row.metadata || !row.metadata->id || !row.insights || !row.insights->bidRecommendation ||
                !row.insights->bidRecommendation->suggestedBidAmount)
                continue;
            Decimal amount = *Decimal::fromDouble(*row.insights->bidRecommendation->suggestedBidAmount);
            auto [slot, inserted] = input.suggestedBids.try_emplace(*row.metadata->id, amount);
            if (!inserted && amount > slot->second) slot->second = amount;
        }
    }
    input.impressionShare = client.impressionShare(request.adamId, request.countries, expected.range.start,
                                                   expected.range.end, request.granularity, request.slot);
    input.countries = request.countries;
    input.rules = request.rules;
    expected.statuses = RankAnalyzer::analyze(input);
    expected.appName = sim.app().name;
    return expected;
}

// The statuses by row id, in the stored form, so a difference shows as readable JSON.
inline std::map<std::string, std::string> byRow(const std::vector<KeywordRankStatus>& statuses) {
    std::map<std::string, std::string> rows;
    for (const auto& status : statuses) rows[status.rowId()] = status.toJson().dump();
    return rows;
}

}  // namespace zentor::e2e
