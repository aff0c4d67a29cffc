#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/platform/NumberText.h"
#include "helpers/FakeTokenProvider.h"
#include "helpers/ScriptedTransport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace zentor::test {

// An Apple Ads API in memory for the loaders over the client (rank check, drill-down):
// answers the list queries and reports from the tables below, routed by path and by the
// campaign id in the request's filter, with optional failures, and notes how many requests
// and campaigns are in flight at once. Tables are set up before a load starts.
class FakeAdsAPI {
public:
    static constexpr const char* baseURL = "https://api.test/v1";

    std::vector<Json> campaigns;
    std::vector<Json> campaignRows;  // the account's campaign report
    std::map<std::int64_t, std::vector<Json>> adGroups;
    std::map<std::int64_t, std::vector<Json>> keywords;
    std::map<std::int64_t, std::vector<Json>> adGroupRows;
    std::map<std::int64_t, std::vector<Json>> searchTerms;
    std::map<std::int64_t, std::vector<Json>> keywordRows;
    std::vector<Json> impressionShare;

    // Answered with status 500 and an Apple error.
    bool failCampaignReport = false;
    std::set<std::int64_t> failingKeywordLists;
    std::set<std::int64_t> failingAdGroupReports;
    std::set<std::int64_t> failingSearchTermReports;
    std::set<std::int64_t> failingKeywordReports;

    // When set, the first requests about a campaign wait until this many requests are in
    // flight at once (or a generous safety limit passes), so a bounded window is filled
    // deterministically; after that the gate stays open.
    int holdUntilInFlight = 0;
    // Called for every request before it is answered (path, campaign id or 0).
    std::function<void(const std::string&, std::int64_t)> onRequest;

    FakeAdsAPI() {
        transport_->setFallback([this](const HTTPRequest& request) { return route(request); });
    }

    AdsAPIClient client() const {
        return AdsAPIClient(transport_, std::make_shared<FakeTokenProvider>(), 7, baseURL,
                            [](double, std::stop_token) {});
    }

    int maxInFlight() const { return maxInFlight_.load(); }
    int maxCampaignsInFlight() const { return maxCampaigns_.load(); }

    struct Call {
        std::string path;
        std::int64_t campaignId;  // 0 for requests about no one campaign
        Json body;
    };
    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<Call> callsTo(const std::string& path) const {
        std::vector<Call> out;
        for (const auto& call : calls()) {
            if (call.path == path) out.push_back(call);
        }
        return out;
    }
    // The paths asked about one campaign, in arrival order.
    std::vector<std::string> pathsFor(std::int64_t campaignId) const {
        std::vector<std::string> paths;
        for (const auto& call : calls()) {
            if (call.campaignId == campaignId) paths.push_back(call.path);
        }
        return paths;
    }
    // Campaign ids in the order their first request arrived.
    std::vector<std::int64_t> campaignOrder() const {
        std::vector<std::int64_t> order;
        for (const auto& call : calls()) {
            if (call.campaignId != 0 && std::find(order.begin(), order.end(), call.campaignId) == order.end()) {
                order.push_back(call.campaignId);
            }
        }
        return order;
    }

private:
    static Json page(const std::vector<Json>& items) {
        return {{"result", items}, {"pagination", {{"offset", 0}, {"pageSize", 1000}, {"totalCount", items.size()}}}};
    }
    static Json rowsPage(const std::vector<Json>& rows) {
        return {{"result", {{"rows", rows}}}, {"pagination", {{"offset", 0}, {"totalCount", rows.size()}}}};
    }
    static HTTPResponse ok(const Json& json) { return ScriptedTransport::jsonResponse(200, json.dump()); }
    static HTTPResponse refused(int status, const std::string& message) {
        Json body = {{"error", {{"code", "FAILED"}, {"message", message}}}};
        return ScriptedTransport::jsonResponse(status, body.dump());
    }
    template <typename Table>
    static std::vector<Json> rowsOf(const Table& table, std::int64_t id) {
        auto found = table.find(id);
        return found == table.end() ? std::vector<Json>{} : found->second;
    }

    static std::int64_t campaignOf(const std::string& path, const Json& body) {
        if (path == "/campaigns/query") return 0;  // its filter names the app, not a campaign
        if (!body.is_object() || !body.contains("filters") || body["filters"].empty()) return 0;
        const Json& value = body["filters"][0]["value"];
        if (value.is_number_integer()) return value.get<std::int64_t>();
        if (value.is_string()) return parseInt(value.get<std::string>()).value_or(0);
        if (value.is_array() && !value.empty() && value[0].is_number_integer()) return value[0].get<std::int64_t>();
        return 0;
    }

    HTTPResponse route(const HTTPRequest& request) {
        const std::string path = request.url.substr(std::string(baseURL).size());
        Json body = ScriptedTransport::bodyJSON(request);
        const std::int64_t campaignId = campaignOf(path, body);
        const std::set<std::string> namedCampaigns = campaignsNamed(body);
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({path, campaignId, std::move(body)});
            const int now = ++inFlight_;
            maxInFlight_ = std::max(maxInFlight_.load(), now);
            if (campaignId != 0 && ++perCampaign_[campaignId] == 1) {
                maxCampaigns_ = std::max(maxCampaigns_.load(), ++campaignsInFlight_);
            }
        }
        gate_.notify_all();
        struct Leave {
            FakeAdsAPI& api;
            std::int64_t campaignId;
            ~Leave() {
                std::lock_guard lock(api.mutex_);
                --api.inFlight_;
                if (campaignId != 0 && --api.perCampaign_[campaignId] == 0) --api.campaignsInFlight_;
            }
        } leave{*this, campaignId};

        if (onRequest) onRequest(path, campaignId);
        if (holdUntilInFlight > 0 && campaignId != 0) {
            std::unique_lock lock(mutex_);
            gate_.wait_for(lock, std::chrono::seconds(10), [&] {
                if (inFlight_.load() >= holdUntilInFlight) gateOpened_ = true;
                return gateOpened_;
            });
            gateOpened_ = true;
        }
        return answer(path, campaignId, namedCampaigns);
    }

    // The campaign ids an "IN" filter names, as the reports write them.
    static std::set<std::string> campaignsNamed(const Json& body) {
        std::set<std::string> ids;
        if (!body.is_object() || !body.contains("filters")) return ids;
        for (const Json& filter : body["filters"]) {
            if (filter.value("field", "") != "campaignId" || !filter.contains("value")) continue;
            for (const Json& value : filter["value"])
                if (value.is_string()) ids.insert(value.get<std::string>());
        }
        return ids;
    }

    // Apple reports only on the campaigns the request names.
    Json campaignReportRows(const std::set<std::string>& named) const {
        std::vector<Json> rows;
        for (const Json& row : campaignRows) {
            const Json& metadata = row["metadata"];
            const Json& id = metadata.contains("id") ? metadata["id"] : metadata["campaignId"];
            if (named.contains(std::to_string(id.get<std::int64_t>()))) rows.push_back(row);
        }
        return rowsPage(rows);
    }

    HTTPResponse answer(const std::string& path, std::int64_t campaignId, const std::set<std::string>& named) const {
        if (path == "/campaigns/query") return ok(page(campaigns));
        if (path == "/reports/apps/campaigns/query") {
            if (failCampaignReport) return refused(500, "campaign report down");
            if (named.empty()) return refused(400, "campaignId filter is required");
            return ok(campaignReportRows(named));
        }
        if (path == "/adgroups/query") return ok(page(rowsOf(adGroups, campaignId)));
        if (path == "/keywords/query") {
            if (failingKeywordLists.contains(campaignId)) return refused(500, "keywords down");
            return ok(page(rowsOf(keywords, campaignId)));
        }
        if (path == "/reports/apps/adgroups/query") {
            if (failingAdGroupReports.contains(campaignId)) return refused(500, "ad group report unavailable");
            return ok(rowsPage(rowsOf(adGroupRows, campaignId)));
        }
        if (path == "/reports/apps/searchterms/query") {
            if (failingSearchTermReports.contains(campaignId)) return refused(500, "search terms unavailable");
            return ok(rowsPage(rowsOf(searchTerms, campaignId)));
        }
        if (path == "/reports/apps/keywords/query") {
            if (failingKeywordReports.contains(campaignId)) return refused(500, "keyword report unavailable");
            return ok(rowsPage(rowsOf(keywordRows, campaignId)));
        }
        if (path == "/insights/apps/impression-share/query") return ok(rowsPage(impressionShare));
        return refused(404, "no route for " + path);
    }

    std::shared_ptr<ScriptedTransport> transport_ = std::make_shared<ScriptedTransport>();
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool gateOpened_ = false;
    std::vector<Call> calls_;
    std::map<std::int64_t, int> perCampaign_;
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
    int campaignsInFlight_ = 0;
    std::atomic<int> maxCampaigns_{0};
};

}  // namespace zentor::test
