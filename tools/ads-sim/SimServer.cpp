#include "tools/ads-sim/SimServer.h"

#include "ZentorCore/platform/NumberText.h"
#include "tools/ads-sim/Routes.h"

#include <algorithm>
#include <map>

namespace zentor::sim {

namespace {

using std::chrono::system_clock;

std::chrono::sys_days todayUTC() { return std::chrono::floor<std::chrono::days>(system_clock::now()); }

// "1767225600.123456": seconds since 1970 with microseconds.
std::string epochText(system_clock::time_point time) {
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
    std::string fraction = formatInt(micros % 1000000);
    return formatInt(micros / 1000000) + "." + std::string(6 - fraction.size(), '0') + fraction;
}

// The "key=value" pairs of X-AP-Context, separated by ";" or ",".
std::map<std::string, std::string, std::less<>> contextPairs(const std::string& header) {
    std::map<std::string, std::string, std::less<>> pairs;
    std::size_t start = 0;
    while (start <= header.size()) {
        auto end = header.find_first_of(";,", start);
        std::string_view part(header.data() + start, (end == std::string::npos ? header.size() : end) - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        auto eq = part.find('=');
        if (eq != std::string_view::npos) pairs.emplace(part.substr(0, eq), part.substr(eq + 1));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return pairs;
}

// Replaces the prepared answer with one that announces the whole body but sends only its
// first half before the connection is closed.
void dropMidAnswer(httplib::Response& response) {
    auto body = std::make_shared<std::string>(std::move(response.body));
    std::string contentType = response.get_header_value("Content-Type");
    if (contentType.empty()) contentType = "application/json";
    response.headers.erase("Content-Type");
    response.body.clear();
    response.set_content_provider(body->size() + 1, contentType,
                                  [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                      const std::size_t half = body->size() / 2;
                                      if (offset == 0 && half > 0) return sink.write(body->data(), half);
                                      return false;  // httplib closes the connection
                                  });
}

}  // namespace

SimServer::SimServer(SimOptions options, std::optional<std::chrono::sys_days> lastDay)
    : options_(std::move(options)),
      account_(SimAccount::generate(options_.seed, options_.sizes, lastDay.value_or(todayUTC()))),
      tokens_(options_.fixedTokens, options_.tokenTTLSeconds),
      faults_(options_.faults, options_.seed),
      server_(options_.port) {
    if (options_.publicKeyPEM) {
        publicKey_ = P256PublicKey::fromPEM(*options_.publicKeyPEM);
        if (!publicKey_) throw OptionError("--public-key is not a P-256 public key in PEM form");
    }
    if (options_.logPath) {
        log_ = std::fopen(options_.logPath->c_str(), "a");
        if (!log_) throw OptionError("--log: cannot open " + *options_.logPath);
    }
    addAccountRoutes(*this);
    addQueryRoutes(*this);
    addReportRoutes(*this);
    addWriteRoutes(*this);
    addAuthRoutes(*this);
    // Enough workers for parallel clients whose pooled connections each hold one while idle,
    // and idle connections closed after a second so that stop() returns quickly.
    server_.http().new_task_queue = [] { return new httplib::ThreadPool(32); };
    server_.http().set_keep_alive_max_count(1000);
    server_.http().set_keep_alive_timeout(1);
    // An answer goes out in two writes (head, then body); with Nagle's algorithm the body
    // waits for the client's delayed acknowledgement, about 40 ms per request.
    server_.http().set_tcp_nodelay(true);
    server_.http().set_error_handler([](const httplib::Request&, httplib::Response& response) {
        // Routes write their own error bodies; only a path no route serves arrives empty.
        if (response.status == 404 && response.body.empty()) sendError(response, 404, "NOT_FOUND", "No such endpoint");
    });
    server_.http().set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        sendError(response, 500, "INTERNAL_ERROR", "The simulator failed to answer");
    });
}

SimServer::~SimServer() {
    stop();
    if (log_) std::fclose(log_);
}

void SimServer::route(const std::string& method, const std::string& path, Scope scope, Handler handler) {
    // The API lives under "/v1" only: a bare path or an older version's prefix finds no route.
    const std::string pattern = scope == Scope::open ? path : "/v1" + path;
    auto wrapped = [this, scope, handler = std::move(handler)](const httplib::Request& request,
                                                               httplib::Response& response) {
        serve(scope, handler, request, response);
    };
    if (method == "GET") {
        server_.http().Get(pattern, wrapped);
    } else {
        server_.http().Post(pattern, wrapped);
    }
}

bool SimServer::admitRate(int& remaining, int& resetSeconds) {
    std::lock_guard lock(rateMutex_);
    const auto now = std::chrono::steady_clock::now();
    if (windowCount_ == 0 || now - windowStart_ >= std::chrono::seconds(60)) {
        windowStart_ = now;
        windowCount_ = 0;
    }
    ++windowCount_;
    remaining = std::max(0, options_.rateLimit - windowCount_);
    auto left = std::chrono::ceil<std::chrono::seconds>(windowStart_ + std::chrono::seconds(60) - now).count();
    resetSeconds = static_cast<int>(std::clamp<std::int64_t>(left, 0, 60));
    return windowCount_ <= options_.rateLimit;
}

void SimServer::serve(Scope scope, const Handler& handler, const httplib::Request& request,
                      httplib::Response& response) {
    const auto started = system_clock::now();
    RequestContext context;
    context.number = ++requestCounter_;
    const bool api = scope != Scope::open;
    const ScheduledFault fault = faults_.decide(context.number, api);

    int latency = api ? options_.faults.latencyMs : 0;
    if (fault.kind == FaultKind::latency) latency += fault.value;
    if (latency > 0) std::this_thread::sleep_for(std::chrono::milliseconds(latency));

    int remaining = 0, reset = 0;
    const bool admitted = api ? admitRate(remaining, reset) : true;

    [&] {
        if (!admitted) {
            response.set_header("retry-after", formatInt(reset));
            sendError(response, 429, "RATE_LIMIT_EXCEEDED", "Too many requests, slow down");
            return;
        }
        switch (fault.kind) {
            case FaultKind::tooMany:
                response.set_header("retry-after", formatInt(options_.faults.retryAfterSeconds));
                sendError(response, 429, "RATE_LIMIT_EXCEEDED", "Too many requests, slow down");
                return;
            case FaultKind::serverError:
                if (fault.value == 500) {
                    sendError(response, 500, "INTERNAL_ERROR", "Internal server error");
                } else {
                    response.status = fault.value;
                    response.set_content(
                        "<html><body><h1>" + formatInt(fault.value) + " Service Unavailable</h1></body></html>",
                        "text/html");
                }
                return;
            case FaultKind::revoke:
                tokens_.revokeIssued();
                sendError(response, 401, "UNAUTHORIZED", "Invalid or expired access token");
                return;
            default: break;
        }
        if (api) {
            const std::string authorization = request.get_header_value("Authorization");
            const std::string prefix = "Bearer ";
            if (authorization.rfind(prefix, 0) != 0 ||
                !tokens_.accepts(std::string_view(authorization).substr(prefix.size()), system_clock::now())) {
                sendError(response, 401, "UNAUTHORIZED", "Invalid or expired access token");
                return;
            }
        }
        if (scope == Scope::account) {
            // The context names the ad account as "adAccountId=N". The older API's "orgId=N"
            // form is malformed here, like a missing header: a 400, where an ad account that
            // is well named but not the caller's is a 403.
            if (!request.has_header("X-AP-Context")) {
                sendInvalidArgument(response, "MISSING_REQUIRED_FIELD",
                                    "The X-AP-Context header is required: adAccountId=<id>");
                return;
            }
            const auto pairs = contextPairs(request.get_header_value("X-AP-Context"));
            auto named = pairs.find("adAccountId");
            auto accountId = named == pairs.end() ? std::nullopt : parseInt(named->second);
            if (!accountId) {
                sendInvalidArgument(response, "INVALID_FIELD",
                                    pairs.contains("orgId")
                                        ? "X-AP-Context names an orgId; ad account scoped calls take adAccountId=<id>"
                                        : "X-AP-Context must be adAccountId=<id>");
                return;
            }
            if (account_.org(*accountId) == nullptr) {  // orgs never change, no lock needed
                sendError(response, 403, "FORBIDDEN", "No access to ad account " + formatInt(*accountId));
                return;
            }
            context.orgId = *accountId;
        }
        handler(context, request, response);
    }();

    if (api) {
        response.set_header("ratelimit-remaining", formatInt(remaining));
        response.set_header("ratelimit-reset", formatInt(reset));
    }
    if (fault.kind == FaultKind::malformed) {
        response.status = 200;
        response.body.resize(response.body.size() / 2);
        if (response.body.empty()) response.body = "{";
    } else if (fault.kind == FaultKind::drop) {
        dropMidAnswer(response);
    }
    writeLog(context.number, request, started, system_clock::now(), response.status, fault.kind);
}

void SimServer::writeLog(std::int64_t number, const httplib::Request& request, system_clock::time_point start,
                         system_clock::time_point end, int status, FaultKind fault) {
    if (!log_) return;
    std::string line = formatInt(number) + " " + request.method + " " + request.path + " status=" + formatInt(status) +
                       " start=" + epochText(start) + " end=" + epochText(end) +
                       " fault=" + std::string(faultName(fault)) + "\n";
    std::lock_guard lock(logMutex_);
    std::fwrite(line.data(), 1, line.size(), log_);
    std::fflush(log_);
}

}  // namespace zentor::sim
