#include "tools/rc-sim/RcSimReplies.h"

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/PercentEncoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zentor::rcsim {

using nlohmann::json;

void sendJSON(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void sendError(httplib::Response& response, int status, const std::string& type, const std::string& message,
               const std::optional<std::string>& param, std::int64_t backoffMs) {
    const bool retryable = type == "rate_limit_error" || type == "server_error" || type == "resource_locked_error";
    std::string page = type;
    std::replace(page.begin(), page.end(), '_', '-');
    json body{{"object", "error"},
              {"type", type},
              {"message", message},
              {"retryable", retryable},
              {"doc_url", "https://errors.rev.cat/" + page}};
    if (param) body["param"] = *param;
    if (retryable) body["backoff_ms"] = backoffMs;
    sendJSON(response, status, body);
}

void sendListPage(const httplib::Request& request, httplib::Response& response, const std::string& url,
                  const json& items) {
    std::int64_t limit = listLimitDefault;
    if (request.has_param("limit")) {
        const auto given = parseInt(request.get_param_value("limit"));
        if (!given) return sendError(response, 400, "parameter_error", "limit must be an integer", "limit");
        limit = std::clamp<std::int64_t>(*given, 1, listLimitMax);
    }
    std::size_t first = 0;
    if (request.has_param("starting_after")) {
        const std::string after = request.get_param_value("starting_after");
        auto found = std::find_if(items.begin(), items.end(), [&](const json& item) { return item["id"] == after; });
        if (found == items.end())
            return sendError(response, 400, "parameter_error", "starting_after names no item of this list",
                             "starting_after");
        first = static_cast<std::size_t>(found - items.begin()) + 1;
    }
    const std::size_t end = std::min(items.size(), first + static_cast<std::size_t>(limit));
    json page = json::array();
    for (std::size_t i = first; i < end; ++i) page.push_back(items[i]);
    json next = nullptr;
    if (end < items.size()) {
        std::string link = url + "?starting_after=" + percentEncoded(items[end - 1]["id"].get<std::string>());
        if (request.has_param("limit")) link += "&limit=" + formatInt(limit);
        next = link;
    }
    sendJSON(response, 200, {{"object", "list"}, {"items", std::move(page)}, {"next_page", next}, {"url", url}});
}

}  // namespace zentor::rcsim
