#pragma once

#include "tools/ads-sim/Faults.h"
#include "tools/ads-sim/SimAccount.h"
#include "tools/ads-sim/SimOptions.h"
#include "tools/ads-sim/TokenCheck.h"
#include "tools/common/LoopbackServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

namespace zentor::sim {

// What a route learns from the checks made before it runs.
struct RequestContext {
    std::int64_t number = 0;  // the request's number, counted from 1 in arrival order
    std::int64_t orgId = 0;   // the ad account of X-AP-Context's adAccountId (account-scoped routes only)
};

// The simulator: one httplib server on 127.0.0.1 over one generated account. Every request
// passes through the same gate: it is numbered, may meet a fault, is checked for its bearer
// token and, on account-scoped paths, for the X-AP-Context header, gets the rate-limit
// headers and is written to the request log.
class SimServer {
public:
    // Who may call a route: anyone (token endpoint, App Store lookup), any holder of a
    // valid token (/me, /acls), or a token holder acting on one ad account.
    enum class Scope { open, user, account };
    using Handler = std::function<void(const RequestContext&, const httplib::Request&, httplib::Response&)>;

    // The account's last active day is `lastDay` (today in UTC by default). Throws
    // OptionError when the public key is not a P-256 PEM or the log cannot be opened.
    explicit SimServer(SimOptions options, std::optional<std::chrono::sys_days> lastDay = std::nullopt);
    ~SimServer();

    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Binds 127.0.0.1 on the configured port (0: a free one) and returns the port. Throws
    // OptionError when the port cannot be bound.
    int bind() { return server_.bind(); }
    // Serves until stop(); bind() first.
    void listen() { server_.listen(); }
    // bind() when needed, then serves on a thread of its own; returns once requests are accepted.
    void start() { server_.start(); }
    // Stops serving (and joins the thread of start()). Safe to call more than once.
    void stop() { server_.stop(); }

    int port() const { return server_.port(); }
    std::string baseUrl() const { return server_.baseUrl(); }  // "http://127.0.0.1:PORT"
    std::int64_t requestCount() const { return requestCounter_.load(); }

    // The generated data, for routes and for tests; routes take the lock themselves.
    SimAccount& account() { return account_; }
    std::shared_mutex& dataMutex() { return dataMutex_; }
    TokenStore& tokens() { return tokens_; }
    const SimOptions& options() const { return options_; }
    const std::optional<P256PublicKey>& publicKey() const { return publicKey_; }

    // Registers a route; API routes (user and account scope) answer under "/v1" only.
    void route(const std::string& method, const std::string& path, Scope scope, Handler handler);

private:
    void serve(Scope scope, const Handler& handler, const httplib::Request& request, httplib::Response& response);
    // Counts the request against the one-minute window; fills remaining and reset seconds.
    bool admitRate(int& remaining, int& resetSeconds);
    void writeLog(std::int64_t number, const httplib::Request& request, std::chrono::system_clock::time_point start,
                  std::chrono::system_clock::time_point end, int status, FaultKind fault);

    SimOptions options_;
    SimAccount account_;
    std::shared_mutex dataMutex_;
    TokenStore tokens_;
    FaultPlan faults_;
    std::optional<P256PublicKey> publicKey_;
    tools::LoopbackServer server_;
    std::atomic<std::int64_t> requestCounter_{0};

    std::mutex rateMutex_;
    std::chrono::steady_clock::time_point windowStart_{};
    int windowCount_ = 0;

    std::mutex logMutex_;
    std::FILE* log_ = nullptr;
};

}  // namespace zentor::sim
