#include "ZentorCore/platform/NumberText.h"
#include "tools/ads-sim/Routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zentor::sim {

void sendJson(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    // Written with the charset, as Apple does. httplib compresses only the bare
    // "application/json" type, and its brotli at full quality costs seconds on large reports.
    response.set_content(dumpJSON(body), "application/json;charset=UTF-8");
}

void sendError(httplib::Response& response, int status, const std::string& code, const std::string& message,
               const std::vector<ErrorDetail>& details) {
    Json detailList = Json::array();
    for (const ErrorDetail& detail : details)
        detailList.push_back(Json{{"code", detail.code}, {"message", detail.message}});
    sendJson(response, status, Json{{"error", {{"code", code}, {"message", message}, {"details", detailList}}}});
}

void sendInvalidArgument(httplib::Response& response, const std::string& detailCode, const std::string& message) {
    sendError(response, 400, "INVALID_ARGUMENT", message, {{detailCode, message}});
}

std::optional<Json> jsonBody(const httplib::Request& request, httplib::Response& response) {
    try {
        Json body = parseJSON(request.body);
        if (body.is_object()) return body;
        sendError(response, 400, "INVALID_JSON_REQUEST", "The request body must be a JSON object");
    } catch (const JSONDecodingError& error) {
        sendError(response, 400, "INVALID_JSON_REQUEST", "The request body is not JSON: " + error.description());
    }
    return std::nullopt;
}

namespace {
bool isNullCheck(const Condition& condition) { return condition.op == "IS_NULL" || condition.op == "IS_NOT_NULL"; }
}  // namespace

std::optional<std::vector<Condition>> conditionsOf(const Json& body, httplib::Response& response) {
    std::vector<Condition> conditions;
    const Json* list = member(body, "filters");
    if (!list || list->is_null()) list = member(body, "conditions");
    if (!list || list->is_null()) return conditions;
    if (!list->is_array()) {
        sendError(response, 400, "INVALID_ATTRIBUTE_TYPE", "filters must be a list");
        return std::nullopt;
    }
    static const std::vector<std::string> operators{"EQUALS",     "IN",      "NOT_EQUALS", "CONTAINS",
                                                    "STARTSWITH", "IS_NULL", "IS_NOT_NULL"};
    for (const Json& item : *list) {
        Condition condition;
        auto field = decodePlainString(item, "field");
        auto op = decodePlainString(item, "operator");
        if (!field || !op) {
            sendError(response, 400, "INVALID_ATTRIBUTE_TYPE", "each filter needs a field and an operator");
            return std::nullopt;
        }
        if (std::find(operators.begin(), operators.end(), *op) == operators.end()) {
            sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "unsupported operator " + *op);
            return std::nullopt;
        }
        condition.field = *field;
        condition.op = *op;
        if (isNullCheck(condition)) {  // a null check takes no value
            conditions.push_back(std::move(condition));
            continue;
        }
        const Json* value = member(item, "value");
        if (!value) value = member(item, "values");
        if (!value || value->is_null()) {
            sendError(response, 400, "INVALID_ATTRIBUTE_TYPE", "filter on " + *field + " has no value");
            return std::nullopt;
        }
        if (value->is_array()) {
            condition.values.assign(value->begin(), value->end());
        } else {
            condition.values.push_back(*value);
        }
        if (condition.values.empty() || (condition.op != "IN" && condition.values.size() != 1)) {
            sendError(response, 400, "INVALID_ATTRIBUTE_VALUE",
                      "filter on " + *field + " has the wrong number of values");
            return std::nullopt;
        }
        conditions.push_back(std::move(condition));
    }
    return conditions;
}

namespace {

std::optional<std::string> asText(const Json& value) { return lenientString(value); }

bool valueMatches(const Json& fieldValue, const Condition& condition) {
    auto text = asText(fieldValue);
    if (!text) return false;
    auto equalsAny = [&] {
        return std::any_of(condition.values.begin(), condition.values.end(),
                           [&](const Json& value) { return asText(value) == text; });
    };
    if (condition.op == "EQUALS" || condition.op == "IN") return equalsAny();
    if (condition.op == "NOT_EQUALS") return !equalsAny();
    auto wanted = asText(condition.values.front());
    if (!wanted) return false;
    if (condition.op == "CONTAINS") return text->find(*wanted) != std::string::npos;
    return text->rfind(*wanted, 0) == 0;  // STARTSWITH
}

}  // namespace

bool matchesAll(const Json& record, const std::vector<Condition>& conditions) {
    for (const Condition& condition : conditions) {
        const Json* value = member(record, condition.field);
        const bool absent = !value || value->is_null();
        if (isNullCheck(condition)) {
            if (absent != (condition.op == "IS_NULL")) return false;
            continue;
        }
        if (!value) return false;
        if (value->is_array()) {
            if (std::none_of(value->begin(), value->end(),
                             [&](const Json& element) { return valueMatches(element, condition); }))
                return false;
        } else if (!valueMatches(*value, condition)) {
            return false;
        }
    }
    return true;
}

const Condition* conditionOn(const std::vector<Condition>& conditions, const std::string& field) {
    auto found = std::find_if(conditions.begin(), conditions.end(),
                              [&](const Condition& condition) { return condition.field == field; });
    return found == conditions.end() ? nullptr : &*found;
}

std::optional<std::vector<std::int64_t>> idsOf(const std::vector<Condition>& conditions, const std::string& field) {
    for (const Condition& condition : conditions) {
        if (condition.field != field || (condition.op != "EQUALS" && condition.op != "IN")) continue;
        std::vector<std::int64_t> ids;
        for (const Json& value : condition.values)
            if (auto id = lenientInt(value)) ids.push_back(*id);
        return ids;
    }
    return std::nullopt;
}

std::optional<PageWindow> pageWindowOf(const Json& body, std::int64_t maxSize, httplib::Response& response) {
    PageWindow window{0, maxSize};
    const Json* pagination = member(body, "pagination");
    if (!pagination || pagination->is_null()) return window;
    if (!pagination->is_object()) {
        sendError(response, 400, "INVALID_ATTRIBUTE_TYPE", "pagination must be an object");
        return std::nullopt;
    }
    if (member(*pagination, "offset")) {
        auto offset = decodeLenientInt(*pagination, "offset");
        if (!offset || *offset < 0) {
            sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "pagination offset must be a number of 0 or more");
            return std::nullopt;
        }
        window.offset = *offset;
    }
    const char* sizeKey = member(*pagination, "pageSize") ? "pageSize"
                          : member(*pagination, "limit")  ? "limit"
                                                          : nullptr;
    if (sizeKey) {
        auto size = decodeLenientInt(*pagination, sizeKey);
        if (!size || *size < 1) {
            sendError(response, 400, "INVALID_ATTRIBUTE_VALUE",
                      std::string("pagination ") + sizeKey + " must be 1 or more");
            return std::nullopt;
        }
        window.size = std::min(*size, maxSize);  // larger pages are served at the maximum
    }
    return window;
}

namespace {
std::pair<std::vector<Json>, Json> cut(std::vector<Json> all, const PageWindow& window) {
    const std::int64_t total = static_cast<std::int64_t>(all.size());
    const std::int64_t from = std::min(window.offset, total);
    const std::int64_t to = std::min(total, from + window.size);
    std::vector<Json> page(std::make_move_iterator(all.begin() + from), std::make_move_iterator(all.begin() + to));
    Json pagination{{"offset", window.offset}, {"pageSize", window.size}, {"totalCount", total}};
    return {std::move(page), std::move(pagination)};
}
}  // namespace

Json pagedList(std::vector<Json> all, const PageWindow& window) {
    auto [page, pagination] = cut(std::move(all), window);
    return Json{{"result", std::move(page)}, {"pagination", std::move(pagination)}};
}

Json pagedRows(std::vector<Json> all, const PageWindow& window) {
    auto [page, pagination] = cut(std::move(all), window);
    return Json{{"result", {{"rows", std::move(page)}}}, {"pagination", std::move(pagination)}};
}

}  // namespace zentor::sim
