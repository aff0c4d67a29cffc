#include "tools/rc-sim/RcSimServer.h"

#include "ZentorCore/platform/Crypto.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/PercentEncoding.h"
#include "tools/rc-sim/RcSimReplies.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace zentor::rcsim {

namespace {

using nlohmann::json;

std::chrono::sys_days todayUTC() { return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()); }

// The resolutions every chart offers, by the ids a chart request names them with.
// When every listed project and app was made, in milliseconds since 1970.
constexpr std::int64_t createdAt = 1735689600000;

std::string otherProjectId(int n) { return "proj_other_" + formatInt(n); }

const json chartResolutions = json::array({{{"id", "0"}, {"display_name", "day"}},
                                           {{"id", "1"}, {"display_name", "week"}},
                                           {{"id", "2"}, {"display_name", "month"}}});

std::map<std::string, std::string> formFields(std::string_view body) {
    std::map<std::string, std::string> fields;
    while (!body.empty()) {
        const auto amp = body.find('&');
        const auto pair = body.substr(0, amp);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos)
            fields.emplace(percentDecoded(pair.substr(0, eq), PlusSign::space),
                           percentDecoded(pair.substr(eq + 1), PlusSign::space));
        if (amp == std::string_view::npos) break;
        body.remove_prefix(amp + 1);
    }
    return fields;
}

std::string param(const httplib::Request& request, const char* name) {
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

}  // namespace

RcSimServer::RcSimServer(RcSimOptions options, std::optional<std::chrono::sys_days> lastDay)
    : options_(std::move(options)),
      account_(sim::SimAccount::generate(options_.seed, options_.sizes, lastDay.value_or(todayUTC()))),
      data_(account_, projectId),
      faults_(options_.faults, options_.seed),
      server_(options_.port) {
    if (options_.logPath) log_ = std::fopen(options_.logPath->c_str(), "a");

    server_.http().Get("/v2/projects", [this](const httplib::Request& request, httplib::Response& response) {
        serveAPI(request, response,
                 [&](httplib::Response& r) { sendListPage(request, r, "/v2/projects", projects()); });
    });
    server_.http().Get(R"(/v2/projects/([^/]+)/apps)",
                       [this](const httplib::Request& request, httplib::Response& response) {
                           serveAPI(request, response, [&](httplib::Response& r) {
                               const std::string project = request.matches[1];
                               auto items = apps(project);
                               if (!items) return sendError(r, 404, "resource_missing", "Project not found");
                               sendListPage(request, r, "/v2/projects/" + project + "/apps", *items);
                           });
                       });
    server_.http().Get(R"(/v2/projects/([^/]+)/charts/([^/]+)/options)", [this](const httplib::Request& request,
                                                                                httplib::Response& response) {
        serveAPI(request, response, [](httplib::Response& r) {
            sendJSON(r, 200,
                     {{"resolutions", chartResolutions},
                      {"segments",
                       {{{"id", "country"}, {"display_name", "Country"}},
                        {{"id", "apple_search_ads_campaign"}, {"display_name", "Apple Search Ads Campaign"}},
                        {{"id", "apple_search_ads_ad_group"}, {"display_name", "Apple Search Ads Ad Group"}},
                        {{"id", "apple_search_ads_keyword"}, {"display_name", "Apple Search Ads Keyword"}}}},
                      {"filters",
                       {{{"id", "apple_search_ads_campaign"}, {"display_name", "Apple Search Ads Campaign"}},
                        {{"id", "apple_search_ads_ad_group"}, {"display_name", "Apple Search Ads Ad Group"}}}}});
        });
    });
    server_.http().Get(R"(/v2/projects/([^/]+)/charts/([^/]+))",
                       [this](const httplib::Request& request, httplib::Response& response) {
                           serveAPI(request, response, [&](httplib::Response& r) { charts(request, r); });
                       });
    server_.http().Get("/oauth2/authorize",
                       [this](const httplib::Request& q, httplib::Response& r) { authorize(q, r); });
    server_.http().Post("/oauth2/token", [this](const httplib::Request& q, httplib::Response& r) { token(q, r); });
    server_.http().Get("/oauth/callback.html",
                       [this](const httplib::Request& q, httplib::Response& r) { callbackPage(q, r); });
    server_.http().new_task_queue = [] { return new httplib::ThreadPool(8); };
    server_.http().set_keep_alive_timeout(1);
    server_.http().set_tcp_nodelay(true);
}

json RcSimServer::projects() const {
    json items = json::array();
    auto project = [](const std::string& id, const std::string& name) {
        return json{{"object", "project"}, {"id", id}, {"name", name}, {"created_at", createdAt}};
    };
    for (int n = 1; n <= options_.otherProjects; ++n)
        items.push_back(project(otherProjectId(n), "Other Project " + formatInt(n)));
    items.push_back(project(projectId, "Simulated Project"));
    return items;
}

std::optional<json> RcSimServer::apps(const std::string& project) const {
    if (project != projectId) {
        for (int n = 1; n <= options_.otherProjects; ++n)
            if (project == otherProjectId(n)) return json::array();  // a project with no apps yet
        return std::nullopt;
    }
    json items = json::array();
    auto app = [&](const std::string& id, const std::string& name, const std::string& type, json store) {
        json item{{"object", "app"},        {"id", id}, {"name", name}, {"type", type}, {"project_id", projectId},
                  {"created_at", createdAt}};
        item[type] = std::move(store);
        return item;
    };
    for (int n = 1; n <= options_.otherApps; ++n)
        items.push_back(app("app_other_" + formatInt(n), "Other App " + formatInt(n), "app_store",
                            {{"bundle_id", "com.simulated.other" + formatInt(n)}}));
    for (const auto& simApp : account_.apps)
        items.push_back(app("app_" + simApp.adamId, simApp.name, "app_store", {{"bundle_id", simApp.bundleId}}));
    items.push_back(app("app_android", "Android", "play_store", {{"package_name", "com.simulated.android"}}));
    return items;
}

RcSimServer::~RcSimServer() {
    stop();
    if (log_) std::fclose(log_);
}

int RcSimServer::tokenRequests() const {
    std::lock_guard lock(mutex_);
    return tokenRequests_;
}

double RcSimServer::now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool RcSimServer::authorized(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    if (!header.starts_with("Bearer ")) return false;
    const std::string credential = header.substr(7);
    if (std::find(options_.apiKeys.begin(), options_.apiKeys.end(), credential) != options_.apiKeys.end()) return true;
    std::lock_guard lock(mutex_);
    auto found = accessTokens_.find(credential);
    return found != accessTokens_.end() && now() < found->second;
}

void RcSimServer::serveAPI(const httplib::Request& request, httplib::Response& response,
                           const std::function<void(httplib::Response&)>& handler) {
    const auto number = ++requestCounter_;
    const auto fault = faults_.decide(number, true);
    switch (fault.kind) {
        case sim::FaultKind::tooMany:
            response.set_header("retry-after", formatInt(options_.faults.retryAfterSeconds));
            sendError(response, 429, "rate_limit_error", "Rate limit exceeded", std::nullopt,
                      std::int64_t{options_.faults.retryAfterSeconds} * 1000);
            break;
        case sim::FaultKind::serverError: sendError(response, fault.value, "server_error", "Internal error"); break;
        case sim::FaultKind::revoke: {
            std::lock_guard lock(mutex_);
            accessTokens_.clear();
        }
            sendError(response, 401, "authentication_error", "Token revoked");
            break;
        default:
            if (!authorized(request))
                sendError(response, 401, "authentication_error", "Invalid API key or access token");
            else
                handler(response);
    }
    if (fault.kind == sim::FaultKind::malformed) {
        response.status = 200;
        response.body.resize(response.body.size() / 2);
    }
    log(number, request, response.status, fault.kind);
}

void RcSimServer::charts(const httplib::Request& request, httplib::Response& response) {
    if (request.matches[1] != projectId) return sendError(response, 404, "resource_missing", "Project not found");
    const std::string chart = request.matches[2];
    if (chart != "trials_new" && chart != "initial_conversion" && chart != "revenue")
        return sendError(response, 404, "resource_missing", "Chart not found");
    {
        std::lock_guard lock(mutex_);
        const double t = now();
        std::erase_if(chartStarts_, [&](double start) { return start <= t - 60; });
        if (static_cast<int>(chartStarts_.size()) >= options_.chartsPerMinute) {
            const auto wait = static_cast<std::int64_t>(std::ceil(chartStarts_.front() + 60 - t));
            response.set_header("retry-after", formatInt(wait));
            return sendError(response, 429, "rate_limit_error", "Rate limit of chart requests exceeded", std::nullopt,
                             wait * 1000);
        }
        chartStarts_.push_back(t);
    }
    // A resolution is named by an id of the chart options' "resolutions", not by its name.
    if (request.has_param("resolution")) {
        const std::string resolution = param(request, "resolution");
        if (std::none_of(chartResolutions.begin(), chartResolutions.end(),
                         [&](const json& option) { return option["id"] == resolution; }))
            return sendError(response, 400, "parameter_error",
                             "Invalid resolution " + resolution + ": use an id from the chart options' resolutions",
                             "resolution");
    }
    const std::string segment = param(request, "segment");
    RcLevel level;
    if (segment == "apple_search_ads_campaign")
        level = RcLevel::campaign;
    else if (segment == "apple_search_ads_ad_group")
        level = RcLevel::adGroup;
    else if (segment == "apple_search_ads_keyword")
        level = RcLevel::keyword;
    else
        return sendError(response, 400, "parameter_error",
                         "Unsupported segment. Supported segments: country, apple_search_ads_campaign, "
                         "apple_search_ads_ad_group, apple_search_ads_keyword.",
                         "segment");
    const auto from = sim::parseDay(param(request, "start_date"));
    const auto to = sim::parseDay(param(request, "end_date"));
    if (!from || !to || *to < *from) return sendError(response, 400, "parameter_error", "Invalid date range");

    std::optional<std::string> campaign, adGroup;
    if (request.has_param("filters")) {
        const auto filters = json::parse(param(request, "filters"), nullptr, false);
        if (!filters.is_array()) return sendError(response, 400, "parameter_error", "Invalid filters", "filters");
        for (const auto& filter : filters) {
            if (!filter.is_object() || !filter.contains("values") || !filter["values"].is_array() ||
                filter["values"].empty() || !filter["values"][0].is_string())
                return sendError(response, 400, "parameter_error", "Invalid filters", "filters");
            const auto value = filter["values"][0].get<std::string>();
            if (filter.value("name", "") == "apple_search_ads_campaign")
                campaign = value;
            else if (filter.value("name", "") == "apple_search_ads_ad_group")
                adGroup = value;
            else
                return sendError(response, 400, "parameter_error", "Unsupported filter", "filters");
        }
    }
    const auto series = data_.series(level, *from, *to, campaign, adGroup);
    response.status = 200;
    response.set_content(data_.chartBody(chart, series), "application/json");
}

void RcSimServer::authorize(const httplib::Request& request, httplib::Response& response) {
    const std::string redirect = param(request, "redirect_uri");
    const std::string state = param(request, "state");
    if (param(request, "client_id") != options_.clientId || param(request, "response_type") != "code" ||
        param(request, "code_challenge_method") != "S256" || param(request, "code_challenge").empty() ||
        redirect != callbackPageURL())
        return sendJSON(response, 400, {{"error", "invalid_request"}});
    std::string location = redirect + "?";
    if (options_.denySignIn) {
        location += "error=access_denied&state=" + percentEncoded(state);
    } else {
        const std::string code = base64urlEncode(randomBytes(16));
        {
            std::lock_guard lock(mutex_);
            codes_[code] = {options_.clientId, redirect, param(request, "code_challenge")};
        }
        location += "code=" + percentEncoded(code) + "&state=" + percentEncoded(state);
    }
    response.status = 302;
    response.set_header("Location", location);
}

std::string RcSimServer::issueTokens() {
    // Called with the lock held.
    ++issued_;
    const std::string access = "rc_at_" + base64urlEncode(randomBytes(12));
    const std::string refresh = "rc_rt_" + base64urlEncode(randomBytes(12));
    accessTokens_[access] = now() + options_.accessTokenSeconds;
    refreshTokens_[refresh] = true;
    return json{{"access_token", access},
                {"refresh_token", refresh},
                {"token_type", "Bearer"},
                {"expires_in", options_.accessTokenSeconds}}
        .dump();
}

void RcSimServer::token(const httplib::Request& request, httplib::Response& response) {
    const auto number = ++requestCounter_;
    const auto fields = formFields(request.body);
    auto field = [&](const char* name) {
        auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    std::lock_guard lock(mutex_);
    ++tokenRequests_;
    auto refuse = [&] { sendJSON(response, 400, {{"error", "invalid_grant"}}); };
    if (field("client_id") != options_.clientId) {
        sendJSON(response, 401, {{"error", "invalid_client"}});
    } else if (field("grant_type") == "authorization_code") {
        auto grant = codes_.find(field("code"));
        if (grant == codes_.end()) {
            refuse();
        } else {
            const Grant bound = grant->second;
            codes_.erase(grant);  // single use, whatever the outcome
            if (bound.redirectURI != field("redirect_uri") ||
                base64urlEncode(sha256(field("code_verifier"))) != bound.challenge)
                refuse();
            else
                response.set_content(issueTokens(), "application/json");
        }
    } else if (field("grant_type") == "refresh_token") {
        auto found = refreshTokens_.find(field("refresh_token"));
        if (found == refreshTokens_.end() || !found->second) {
            refuse();
        } else {
            found->second = false;  // refresh tokens rotate
            response.set_content(issueTokens(), "application/json");
        }
    } else {
        sendJSON(response, 400, {{"error", "unsupported_grant_type"}});
    }
    if (log_) {
        const std::string line = formatInt(number) + " POST /oauth2/token status=" + formatInt(response.status) + "\n";
        std::fwrite(line.data(), 1, line.size(), log_);
        std::fflush(log_);
    }
}

void RcSimServer::callbackPage(const httplib::Request& request, httplib::Response& response) {
    const std::string state = param(request, "state");
    const auto dot = state.rfind('.');
    const auto port = dot == std::string::npos ? std::nullopt : parseInt(std::string_view(state).substr(dot + 1));
    if (!port || *port < 1 || *port > 65535) {
        response.status = 400;
        response.set_content("<p>This sign-in link is not valid.</p>", "text/html");
        return;
    }
    const auto query = request.target.find('?');
    response.status = 302;
    response.set_header("Location", "http://127.0.0.1:" + formatInt(*port) + "/revenuecat/callback" +
                                        (query == std::string::npos ? "" : request.target.substr(query)));
}

void RcSimServer::log(std::int64_t number, const httplib::Request& request, int status, sim::FaultKind fault) {
    if (!log_) return;
    // The path only: queries may carry campaign names, headers carry keys and tokens.
    const std::string line = formatInt(number) + " " + request.method + " " + request.path +
                             " status=" + formatInt(status) + " fault=" + std::string(sim::faultName(fault)) + "\n";
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), log_);
    std::fflush(log_);
}

}  // namespace zentor::rcsim
