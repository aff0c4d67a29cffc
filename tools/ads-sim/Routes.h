#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "tools/ads-sim/SimServer.h"

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor::sim {

// Each file registers its routes on the server.
void addAccountRoutes(SimServer& server);  // /me, /acls
void addQueryRoutes(SimServer& server);    // campaigns, ad groups, keywords, negative keywords
void addReportRoutes(SimServer& server);   // reports and impression share
void addWriteRoutes(SimServer& server);    // creations and the bulk bid update
void addAuthRoutes(SimServer& server);     // token endpoint, App Store lookup

void sendJson(httplib::Response& response, int status, const Json& body);

// One entry of an error's "details": what exactly was wrong with the request.
struct ErrorDetail {
    std::string code;  // "MISSING_REQUIRED_FILTER", "INVALID_FIELD", ...
    std::string message;
};
// The API's error body: {"error": {"code": ..., "message": ..., "details": [...]}}.
void sendError(httplib::Response& response, int status, const std::string& code, const std::string& message,
               const std::vector<ErrorDetail>& details = {});
// A request the API refuses as malformed: 400 INVALID_ARGUMENT with one detail.
void sendInvalidArgument(httplib::Response& response, const std::string& detailCode, const std::string& message);

// The request body as a JSON object; otherwise answers 400 and gives nothing.
std::optional<Json> jsonBody(const httplib::Request& request, httplib::Response& response);

// One filter condition of a selector.
struct Condition {
    std::string field;
    std::string op;            // "EQUALS", "IN", "NOT_EQUALS", "CONTAINS", "STARTSWITH", "IS_NULL", "IS_NOT_NULL"
    std::vector<Json> values;  // none for the null checks, one for every other operator but IN
};

// The conditions of a selector ("filters", or Apple's "conditions" with "values"); on a
// malformed one answers 400 and gives nothing.
std::optional<std::vector<Condition>> conditionsOf(const Json& body, httplib::Response& response);
// Whether the record's top-level fields satisfy every condition.
bool matchesAll(const Json& record, const std::vector<Condition>& conditions);
// Values of the first EQUALS or IN condition on `field`, as integers.
std::optional<std::vector<std::int64_t>> idsOf(const std::vector<Condition>& conditions, const std::string& field);
// The first condition on `field`, whatever its operator.
const Condition* conditionOn(const std::vector<Condition>& conditions, const std::string& field);

// The page window of a selector: "pagination" with "offset" and "pageSize" (or "limit").
struct PageWindow {
    std::int64_t offset = 0;
    std::int64_t size = 0;
};
std::optional<PageWindow> pageWindowOf(const Json& body, std::int64_t maxSize, httplib::Response& response);
// Cuts one page out of `all` and adds the paging block with the total count.
Json pagedList(std::vector<Json> all, const PageWindow& window);
Json pagedRows(std::vector<Json> all, const PageWindow& window);

}  // namespace zentor::sim
