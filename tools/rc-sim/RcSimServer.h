#pragma once

#include "tools/ads-sim/SimAccount.h"
#include "tools/common/LoopbackServer.h"
#include "tools/rc-sim/RcSimData.h"
#include "tools/rc-sim/RcSimOptions.h"

#include <httplib.h>
#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zentor::rcsim {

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

    // Binds 127.0.0.1 on the options' port (any free one for 0) and gives the port; at most
    // once. OptionError when the port cannot be bound.
    int bind() { return server_.bind(); }
    void start() { server_.start(); }    // bind() when needed, then serves on a thread of its own
    void listen() { server_.listen(); }  // serves on this thread until stop(); bind() first
    void stop() { server_.stop(); }
    int port() const { return server_.port(); }
    // "http://127.0.0.1:PORT"; "/v2" and "/oauth2/…" below it.
    std::string baseUrl() const { return server_.baseUrl(); }
    std::string callbackPageURL() const { return baseUrl() + "/oauth/callback.html"; }

    const sim::SimAccount& account() const { return account_; }
    const RcSimData& data() const { return data_; }
    std::int64_t requestCount() const { return requestCounter_.load(); }
    int tokenRequests() const;

private:
    struct Grant {
        std::string clientId, redirectURI, challenge;
    };
    // The project list: the other projects, then the simulated one.
    nlohmann::json projects() const;
    // The apps of a project (none in the other projects; in the simulated one the other apps,
    // then an App Store app per ads-sim app, then an Android app), or nothing for an unknown one.
    std::optional<nlohmann::json> apps(const std::string& project) const;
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
    tools::LoopbackServer server_;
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
