#include "ZentorCore/api/ExistingNegativeKeyword.h"

namespace zentor {

ExistingNegativeKeyword ExistingNegativeKeyword::fromJson(const Json& json) {
    requireObject(json);
    ExistingNegativeKeyword keyword;
    keyword.id = decodePlainInt(json, "id");
    keyword.campaignId = decodePlainInt(json, "campaignId");
    keyword.adGroupId = decodePlainInt(json, "adGroupId");
    auto text = decodePlainString(json, "text");
    if (!text) throw JSONDecodingError("text");
    keyword.text = std::move(*text);
    keyword.matchType = decodePlainString(json, "matchType").value_or("");
    keyword.status = decodePlainString(json, "status");
    keyword.deleted = decodePlainBool(json, "deleted");
    return keyword;
}

}  // namespace zentor
