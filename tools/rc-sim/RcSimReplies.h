#pragma once

#include <httplib.h>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

// How RevenueCat's REST API v2 writes its answers: JSON bodies, its error object and its list
// pages.
namespace zentor::rcsim {

void sendJSON(httplib::Response& response, int status, const nlohmann::json& body);

// RevenueCat's error body: {"object": "error", "type", "message", "retryable", "doc_url"},
// with "param" when one query parameter is at fault and "backoff_ms" (the wait before a retry)
// on the retryable types: rate_limit_error, server_error and resource_locked_error.
void sendError(httplib::Response& response, int status, const std::string& type, const std::string& message,
               const std::optional<std::string>& param = std::nullopt, std::int64_t backoffMs = 1000);

// The largest and the default number of items of a list page ("limit").
inline constexpr std::int64_t listLimitMax = 100;
inline constexpr std::int64_t listLimitDefault = 20;

// One page of a list whose every item has an "id": {"object": "list", "items", "next_page",
// "url"}. The page holds the "limit" items (clamped to 1...100, not refused) that follow the item
// "starting_after" names; "next_page" is `url` with "starting_after" the page's last id (and
// the limit, when the request named one) while items remain, else null. A "limit" that is no number, or a
// "starting_after" that names no item of the list, is a parameter_error.
void sendListPage(const httplib::Request& request, httplib::Response& response, const std::string& url,
                  const nlohmann::json& items);

}  // namespace zentor::rcsim
