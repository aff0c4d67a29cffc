#include "ZentorCore/api/BulkResults.h"

#include "ZentorCore/api/LenientJSONTemplates.h"

namespace zentor {

std::optional<std::string> BulkItem::errorText() const {
    std::vector<std::string> messages;
    auto collect = [&](const std::optional<std::string>& message) {
        if (message) messages.push_back(*message);
    };
    if (error) {
        collect(error->message);
        if (error->details) {
            for (const auto& detail : *error->details) collect(detail.message);
        }
    }
    if (errors) {
        for (const auto& detail : *errors) collect(detail.message);
    }
    if (messages.empty()) return std::nullopt;
    std::string joined = messages.front();
    for (std::size_t i = 1; i < messages.size(); ++i) joined += "; " + messages[i];
    return joined;
}

BulkItem BulkItem::fromJson(const Json& json) {
    BulkItem item;
    if (!json.is_object()) return item;
    item.correlationId = decodeLenientInt(json, "correlationId");
    item.success = decodeLenientBool(json, "success");
    item.error = decodeTolerant(json, "error", APIErrorBody::fromJson);
    item.errors =
        decodeTolerant(json, "errors", [](const Json& value) { return readArray(value, APIErrorDetail::fromJson); });
    // "result" wins over "data" field by field.
    for (const char* key : {"result", "data"}) {
        const Json* body = member(json, key);
        if (body == nullptr || !body->is_object()) continue;
        item.hasResult = true;
        if (!item.keywordId) item.keywordId = decodeLenientInt(*body, "id");
        if (!item.resultBid) item.resultBid = decodeTolerant(*body, "bid", Money::fromJson);
        if (!item.resultStamp) item.resultStamp = decodePlainString(*body, "modificationTime");
    }
    return item;
}

BulkResponse BulkResponse::fromJson(const Json& json) {
    BulkResponse response;
    if (!json.is_object()) return response;
    response.result =
        decodeTolerant(json, "result", [](const Json& value) { return readArray(value, BulkItem::fromJson); });
    response.error = decodeTolerant(json, "error", APIErrorBody::fromJson);
    return response;
}

}  // namespace zentor
