#include "ZentorCore/api/Keyword.h"

#include "ZentorCore/api/LenientJSONTemplates.h"

namespace zentor {

Keyword Keyword::fromJson(const Json& json) {
    requireObject(json);
    Keyword keyword;
    keyword.id = decodeRequiredId(json, "id");
    keyword.campaignId = decodeLenientInt(json, "campaignId");
    keyword.adGroupId = decodeLenientInt(json, "adGroupId");
    keyword.text = decodeStringOrEmpty(json, "text");
    keyword.matchType = decodeStringOrEmpty(json, "matchType");
    keyword.bid = decodeTolerant(json, "bid", Money::fromJson);
    keyword.status = decodeLenientString(json, "status");
    keyword.deleted = decodeLenientBool(json, "deleted");
    keyword.creationTime = decodePlainString(json, "creationTime");
    keyword.modificationTime = decodePlainString(json, "modificationTime");
    return keyword;
}

Json Keyword::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    putOptional(out, "campaignId", campaignId);
    putOptional(out, "adGroupId", adGroupId);
    out["text"] = text;
    out["matchType"] = matchType;
    if (bid) out["bid"] = bid->toJson();
    putOptional(out, "status", status);
    putOptional(out, "deleted", deleted);
    putOptional(out, "creationTime", creationTime);
    putOptional(out, "modificationTime", modificationTime);
    return out;
}

}  // namespace zentor
