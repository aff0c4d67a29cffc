#include "ZentorCore/revenuecat/RevenueCatClient.h"

#include "ZentorCore/api/SecretRedaction.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/PercentEncoding.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace zentor {

namespace {

using nlohmann::json;

// The "message" text of a JSON object body, when there is one, without the credential the
// request carried: a refusal may quote the key it refused.
std::optional<std::string> messageOf(const Bytes& body, const std::string& credential) {
    const auto document = json::parse(body.begin(), body.end(), nullptr, false);
    if (!document.is_object()) return std::nullopt;
    auto found = document.find("message");
    if (found == document.end() || !found->is_string()) return std::nullopt;
    return redactSecrets(found->get<std::string>(), {credential});
}

// The wait before retrying a 429: "retry-after" when it is a finite number, else 4, 8, 16,
// 30, 30, … seconds; always within 0…65.
double retryWait(const HTTPResponse& response, int attempt) {
    std::optional<double> wait;
    if (auto header = response.header("retry-after")) {
        if (auto value = parseDouble(trimmedAsciiWhitespace(*header)); value && std::isfinite(*value)) wait = value;
    }
    if (!wait) wait = std::min(30.0, 2.0 * std::pow(2.0, attempt));
    return std::clamp(*wait, 0.0, 65.0);
}

std::optional<std::string> itemText(const json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// One page of a list answer: its "items" objects (an unexpected shape gives none) and its
// "next_page" link, when RevenueCat has more.
struct ListPage {
    json items = json::array();
    std::optional<std::string> nextPage;
};

ListPage listPage(const Bytes& body) {
    auto document = json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded()) throw RevenueCatError::decoding("not JSON");
    ListPage page;
    if (!document.is_object()) return page;
    page.nextPage = itemText(document, "next_page");
    if (page.nextPage && page.nextPage->empty()) page.nextPage.reset();
    auto found = document.find("items");
    if (found == document.end() || !found->is_array()) return page;
    for (const auto& item : *found) {
        if (!item.is_object()) return page;
    }
    page.items = std::move(*found);
    return page;
}

// The query items of a "next_page" link such as "/v2/projects?starting_after=proj1". The link
// comes from the answer, so it is only ever read for its query, and only when its path is the
// list's own: a link elsewhere (another path, another host) is refused rather than followed.
std::vector<std::pair<std::string, std::string>> nextPageQuery(const std::string& link,
                                                               const std::vector<std::string>& pathSegments) {
    std::string expectedPath;
    for (const auto& segment : pathSegments) expectedPath += "/" + percentEncoded(segment);
    const std::size_t mark = link.find('?');
    const std::string path = link.substr(0, mark);
    const bool ownPath = path.size() >= expectedPath.size() && path.front() == '/' &&
                         path.find("//") == std::string::npos &&
                         path.compare(path.size() - expectedPath.size(), std::string::npos, expectedPath) == 0;
    if (!ownPath || mark == std::string::npos) throw RevenueCatError::decoding("unexpected next page " + link);
    std::vector<std::pair<std::string, std::string>> query;
    std::string_view rest = std::string_view(link).substr(mark + 1);
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('&'), rest.size());
        const std::string_view item = rest.substr(0, end);
        const std::size_t equals = item.find('=');
        if (!item.empty()) {
            query.emplace_back(percentDecoded(item.substr(0, equals)), equals == std::string_view::npos
                                                                           ? std::string()
                                                                           : percentDecoded(item.substr(equals + 1)));
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return query;
}

}  // namespace

std::string RevenueCatClient::defaultBaseURL() { return ServiceEndpoints::revenueCat().apiBaseURL; }

RevenueCatClient::RevenueCatClient(RevenueCatTokenSource tokenSource, std::shared_ptr<HTTPTransport> transport,
                                   std::string baseURL, int maxRetries, std::shared_ptr<RevenueCatRateLimiter> limiter,
                                   Sleeper sleeper)
    : tokenSource_(std::move(tokenSource)),
      transport_(std::move(transport)),
      baseURL_(std::move(baseURL)),
      maxRetries_(maxRetries),
      limiter_(std::move(limiter)),
      sleeper_(std::move(sleeper)) {}

RevenueCatClient RevenueCatClient::withAPIKey(const std::string& apiKey, std::shared_ptr<HTTPTransport> transport,
                                              std::string baseURL, int maxRetries,
                                              std::shared_ptr<RevenueCatRateLimiter> limiter, Sleeper sleeper) {
    return RevenueCatClient(RevenueCatTokenSource::fixed(apiKey), std::move(transport), std::move(baseURL), maxRetries,
                            std::move(limiter), std::move(sleeper));
}

Bytes RevenueCatClient::get(const std::vector<std::string>& pathSegments, const QueryItems& query,
                            std::stop_token stop) const {
    std::string path;
    for (const auto& segment : pathSegments) {
        if (!path.empty()) path += '/';
        path += segment;
    }
    std::string url = baseURL_;
    while (!url.empty() && url.back() == '/') url.pop_back();
    for (const auto& segment : pathSegments) {
        // Ids come from RevenueCat's answers: escaped, and never a step out of the API path.
        if (segment.empty() || segment == "." || segment == "..") throw RevenueCatError::decoding("bad path " + path);
        url += '/';
        url += percentEncoded(segment);
    }
    // Only the unreserved characters stay, so that a "+" or "&" inside a value (a campaign
    // name in a filter) reaches RevenueCat as it is.
    for (std::size_t i = 0; i < query.size(); ++i) {
        url += i == 0 ? '?' : '&';
        url += percentEncoded(query[i].first);
        url += '=';
        url += percentEncoded(query[i].second);
    }

    for (int attempt = 1;; ++attempt) {
        const std::string credential = tokenSource_.token(stop);
        HTTPRequest request{.url = url,
                            .method = "GET",
                            .headers = {{"Authorization", "Bearer " + credential}, {"Accept", "application/json"}}};
        const HTTPResponse response = transport_->send(request, stop);
        const int status = response.status;
        if (status >= 200 && status <= 299) return response.body;
        if (status == 401 || status == 403)
            throw RevenueCatError::unauthorized(status, messageOf(response.body, credential));
        if (status != 429) throw RevenueCatError::api(status, messageOf(response.body, credential));
        if (attempt > maxRetries_) throw RevenueCatError::rateLimited();
        sleeper_(retryWait(response, attempt), stop);
    }
}

json RevenueCatClient::listItems(const std::vector<std::string>& pathSegments, std::stop_token stop) const {
    json items = json::array();
    QueryItems query{{"limit", formatInt(listPageLimit)}};
    std::set<QueryItems> followed;
    for (;;) {
        ListPage page = listPage(get(pathSegments, query, stop));
        for (auto& item : page.items) items.push_back(std::move(item));
        if (!page.nextPage) return items;
        query = nextPageQuery(*page.nextPage, pathSegments);
        // A link back to a page already read would never end.
        if (!followed.insert(query).second) throw RevenueCatError::decoding("next page repeats " + *page.nextPage);
    }
}

std::vector<RCProject> RevenueCatClient::projects(std::stop_token stop) const {
    std::vector<RCProject> projects;
    for (const auto& item : listItems({"projects"}, stop)) {
        auto id = itemText(item, "id");
        if (!id) continue;
        projects.push_back({std::move(*id), itemText(item, "name")});
    }
    return projects;
}

std::vector<RCApp> RevenueCatClient::apps(const std::string& projectId, std::stop_token stop) const {
    std::vector<RCApp> apps;
    for (const auto& item : listItems({"projects", projectId, "apps"}, stop)) {
        auto id = itemText(item, "id");
        if (!id) continue;
        RCApp app{std::move(*id), itemText(item, "name"), itemText(item, "type"), std::nullopt};
        const json* store = nullptr;
        for (const char* name : {"app_store", "apple"}) {
            auto found = item.find(name);
            if (found != item.end() && found->is_object()) {
                store = &*found;
                break;
            }
        }
        if (store != nullptr) app.bundleId = itemText(*store, "bundle_id");
        if (!app.bundleId) app.bundleId = itemText(item, "bundle_id");
        apps.push_back(std::move(app));
    }
    return apps;
}

RevenueCatClient::FoundApp RevenueCatClient::findApp(const std::string& bundleId, const std::vector<std::string>& keys,
                                                     const std::map<std::string, RevenueCatTokenSource>& sources,
                                                     std::shared_ptr<HTTPTransport> transport,
                                                     const std::string& baseURL, const Sleeper& sleeper,
                                                     std::stop_token stop) {
    if (keys.empty()) throw RevenueCatError::noKey();
    const std::string wanted = asciiLowercased(bundleId);
    std::exception_ptr firstFailure;
    for (const auto& key : keys) {
        auto source = sources.find(key);
        RevenueCatClient client(source != sources.end() ? source->second : RevenueCatTokenSource::fixed(key), transport,
                                baseURL, 3, nullptr, sleeper);
        try {
            for (const auto& project : client.projects(stop)) {
                for (const auto& app : client.apps(project.id, stop)) {
                    if (app.bundleId && asciiLowercased(*app.bundleId) == wanted) return {client, project, app};
                }
            }
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception&) {
            if (!firstFailure) firstFailure = std::current_exception();
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
    throw RevenueCatError::appNotFound(bundleId);
}

}  // namespace zentor
