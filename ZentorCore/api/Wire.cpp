/*
 * Converts paging blocks and error answers between JSON and the structs of Wire.h. Reading goes
 * from the outside in: the envelope hands its "error" value to the body, which hands each element
 * of "details" to the detail reader. Paging blocks, bodies and details can also be written back,
 * while the envelope is only read.
 */
#include "ZentorCore/api/Wire.h"

#include "ZentorCore/api/LenientJSONTemplates.h"

namespace zentor {

Pagination Pagination::fromJson(const Json& json) {
    requireObject(json);
    return Pagination{decodeLenientInt(json, "offset"), decodeLenientInt(json, "pageSize"),
                      decodeLenientInt(json, "totalCount")};
}

Json Pagination::toJson() const {
    Json out = Json::object();
    putOptional(out, "offset", offset);
    putOptional(out, "pageSize", pageSize);
    putOptional(out, "totalCount", totalCount);
    return out;
}

APIErrorDetail APIErrorDetail::fromJson(const Json& json) {
    requireObject(json);
    APIErrorDetail detail{decodeLenientString(json, "code"), decodeLenientString(json, "message"), std::nullopt};
    detail.info = decodeTolerant(json, "info", [](const Json& value) { return JSONValue::fromJson(value); });
    return detail;
}

Json APIErrorDetail::toJson() const {
    Json out = Json::object();
    putOptional(out, "code", code);
    putOptional(out, "message", message);
    // Absent info leaves the key out instead of writing null.
    if (info) out["info"] = info->toJson();
    return out;
}

APIErrorBody APIErrorBody::fromJson(const Json& json) {
    requireObject(json);
    APIErrorBody body{decodeLenientString(json, "code"), decodeLenientString(json, "message"), std::nullopt};
    body.details =
        decodeTolerant(json, "details", [](const Json& value) { return readArray(value, APIErrorDetail::fromJson); });
    return body;
}

Json APIErrorBody::toJson() const {
    Json out = Json::object();
    putOptional(out, "code", code);
    putOptional(out, "message", message);
    // Absent and empty stay distinct: without details there is no key, while an empty list is
    // written as [].
    if (details) {
        Json list = Json::array();
        for (const auto& detail : *details) list.push_back(detail.toJson());
        out["details"] = std::move(list);
    }
    return out;
}

ErrorEnvelope ErrorEnvelope::fromJson(const Json& json) {
    requireObject(json);
    ErrorEnvelope envelope;
    // A missing or null "error" is no failure: the envelope comes back with error unset, and
    // callers must test it before use.
    if (const Json* error = member(json, "error"); error && !error->is_null())
        envelope.error = APIErrorBody::fromJson(*error);
    return envelope;
}

}  // namespace zentor
