#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/ads-sim/Faults.h"
#include "tools/ads-sim/SimAccount.h"
#include "tools/rc-sim/RcSimData.h"

namespace zentor::rcsim {

struct RcSimOptions {
    int port = 0;  // 0: any free port
    std::uint64_t seed = 1;
    sim::SimSizes sizes{};  // of the ads-sim account whose names the numbers carry
    std::vector<std::string> apiKeys;  // secret keys the API accepts
    std::string clientId = "vantiro-sim-client";
    int accessTokenSeconds = 3600;
    int chartsPerMinute = 25;  // per project, then 429 with "retry-after"
    bool denySignIn = false;   // the authorize page answers access_denied
    sim::FaultOptions faults{};  // the same faults as ads-sim, on the API paths
    std::optional<std::string> logPath;  // one line per request: number, method, path, status, fault
    // Seconds for the chart window and token expiry; the monotonic clock when empty. Tests
    // give a clock that moves with their recorded waits.
    std::function<double()> clock;
};

// A local stand-in for RevenueCat: REST API v2 (projects, apps, chart options, charts), its
// OAuth 2 authorize and token endpoints with PKCE, and the maker's sign-in callback page that
// sends the browser on to the application's loopback listener. Its numbers come from the
// ads-sim account of the same seed, so they attribute onto ads-sim's campaigns.
class RcSimServer {
public:
    static constexpr const char* projectId = "proj_sim";

    explicit RcSimServer(RcSimOptions options, std::optional<std::chrono::sys_days> lastDay = std::nullopt);
    ~RcSimServer();
    RcSimServer(const RcSimServer&) = delete;
    RcSimServer& operator=(const RcSimServer&) = delete;

    void start();  // binds 127.0.0.1 and serves on a thread of its own
    void listen();  // binds and serves on this thread until stop()
    void stop();
    int port() const { return port_; }
    std::string baseUrl() const;  // "http://127.0.0.1:PORT"; "/v2" and "/oauth2/…" below it
    std::string callbackPageURL() const { return baseUrl() + "/oauth/callback.html"; }

    const sim::SimAccount& account() const { return account_; }
    const RcSimData& data() const { return data_; }
    std::int64_t requestCount() const { return requestCounter_.load(); }
    int tokenRequests() const;

private:
    struct Grant {
        std::string clientId, redirectURI, challenge;
    };
    bool authorized(const httplib::Request& request);
    void serveAPI(const httplib::Request& request, httplib::Response& response,
                  const std::function<void(httplib::Response&)>& handler);
    void charts(const httplib::Request& request, httplib::Response& response);
    void authorize(const httplib::Request& request, httplib::Response& response);
    void token(const httplib::Request& request, httplib::Response& response);
    void callbackPage(const httplib::Request& request, httplib::Response& response);
    double now() const;
    std::string issueTokens();
    void log(std::int64_t number, const httplib::Request& request, int status, sim::FaultKind fault);

    RcSimOptions options_;
    sim::SimAccount account_;
    RcSimData data_;
    sim::FaultPlan faults_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::int64_t> requestCounter_{0};

    mutable std::mutex mutex_;
    std::map<std::string, Grant> codes_;
    std::map<std::string, double> accessTokens_;  // token -> expiry
    std::map<std::string, bool> refreshTokens_;   // token -> still valid
    std::vector<double> chartStarts_;
    int issued_ = 0;
    int tokenRequests_ = 0;
    std::FILE* log_ = nullptr;
};

}  // namespace zentor::rcsim
