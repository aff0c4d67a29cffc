/*
 * Serves API requests from tables held in memory, without a network. A client from client() sends
 * through the shared transport, whose fallback hands each request to route(); that notes the call,
 * counts it as in flight, runs the test's hook and then picks the answer by path. Requests may
 * arrive on several threads at once, so the call list and the gate are guarded by one mutex. The
 * tables are read without it and must not change while a check runs.
 */
#pragma once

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

#include "support/FakeTokenProvider.h"
#include "support/ScriptedTransport.h"
#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor::test {

// An Apple Ads API in memory: answers the client's queries and reports from the tables below,
// routed by path and by the campaign id in the request's filter, and notes how many requests
// are in flight at once. Tables are set up before the check starts.
class FakeAdsAPI {
public:
    // route() cuts off as many characters as this has, so requests must start with it.
    static constexpr const char* baseURL = "https://api.test/v1";

    // Sent whole, deleted and paused ones included; choosing among them is left to the code under
    // test.
    std::vector<Json> campaigns;
    // Like the three tables below, keyed by campaign id; an id without an entry is answered with
    // an empty page.
    std::map<std::int64_t, std::vector<Json>> keywords;
    std::map<std::int64_t, std::vector<Json>> adGroups;
    std::map<std::int64_t, std::vector<Json>> searchTerms;
    std::map<std::int64_t, std::vector<Json>> keywordRows;
    // Sent whole for every impression-share request, whatever its filters say.
    std::vector<Json> impressionShare;
    std::set<std::int64_t> failingSearchTermReports;  // answered with status 500
    std::set<std::int64_t> failingKeywordReports;

    // When set, the first keyword queries wait until this many requests are in flight at once
    // (or a generous safety limit passes), so a bounded window is filled deterministically.
    int holdKeywordQueriesUntilInFlight = 0;
    // Called for every request before it is answered (path, campaign id or 0).
    std::function<void(const std::string&, std::int64_t)> onRequest;

    // The fallback keeps a pointer to this object, so the fake must outlive any client that still
    // sends requests.
    FakeAdsAPI() {
        transport_->setFallback([this](const HTTPRequest& request) { return route(request); });
    }

    // Clients made here share one transport, so their calls and in-flight counts add up in the
    // same fake.
    AdsAPIClient client() const {
        return AdsAPIClient(transport_, std::make_shared<FakeTokenProvider>(), 7, baseURL,
                            [](double, std::stop_token) {});
    }

    int maxInFlight() const { return maxInFlight_.load(); }

    struct Call {
        std::string path;
        std::int64_t campaignId;
        Json body;
    };
    // Returns a copy made under the lock, in the order the requests arrived, so a test can walk it
    // freely.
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

private:
    // The total equals the number of items sent, so the page presents itself as the whole list.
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
    // Looks up with find rather than the index operator, which would insert missing ids into a
    // table that other threads are reading.
    template <typename Table>
    static std::vector<Json> rowsOf(const Table& table, std::int64_t id) {
        auto found = table.find(id);
        return found == table.end() ? std::vector<Json>{} : found->second;
    }

    HTTPResponse route(const HTTPRequest& request) {
        std::string path = request.url.substr(std::string(baseURL).size());
        Json body = ScriptedTransport::bodyJSON(request);
        std::int64_t campaignId = 0;
        // The campaign id is taken from the first filter only, as a number or as text; anything
        // else leaves it 0.
        if (body.is_object() && body.contains("filters") && !body["filters"].empty()) {
            const Json& value = body["filters"][0]["value"];
            if (value.is_number_integer()) campaignId = value.get<std::int64_t>();
            if (value.is_string()) campaignId = parseInt(value.get<std::string>()).value_or(0);
        }
        // The campaign list is not asked per campaign, so its first filter must not pass for a
        // campaign id.
        if (path == "/campaigns/query") campaignId = 0;
        {
            // Counting under the lock keeps two arrivals from overwriting each other's maximum,
            // and keeps a held query from missing the arrival it waits for.
            std::lock_guard lock(mutex_);
            calls_.push_back({path, campaignId, body});
            int now = ++inFlight_;
            if (now > maxInFlight_.load()) maxInFlight_ = now;
        }
        gate_.notify_all();
        // Takes the request out of the count on every way out, also when the hook throws.
        struct Leave {
            std::atomic<int>& count;
            ~Leave() { --count; }
        } leave{inFlight_};

        // Runs after the call is noted and without the mutex, so a hook may block or throw and the
        // request still shows in calls().
        if (onRequest) onRequest(path, campaignId);

        if (path == "/campaigns/query") return ok(page(campaigns));
        if (path == "/keywords/query") {
            if (holdKeywordQueriesUntilInFlight > 0) {
                std::unique_lock lock(mutex_);
                gate_.wait_for(lock, std::chrono::seconds(10), [&] {
                    // The opening is remembered because the count may have dropped again before
                    // the other held queries wake.
                    if (inFlight_.load() >= holdKeywordQueriesUntilInFlight) gateOpened_ = true;
                    return gateOpened_;
                });
                // After a timeout the gate stays open too, so later keyword queries do not wait
                // again.
                gateOpened_ = true;
            }
            return ok(page(rowsOf(keywords, campaignId)));
        }
        if (path == "/adgroups/query") return ok(page(rowsOf(adGroups, campaignId)));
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
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
};

}  // namespace zentor::test
