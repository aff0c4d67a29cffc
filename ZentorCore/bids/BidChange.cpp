#include "ZentorCore/bids/BidChange.h"

#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/StrictJSON.h"

namespace zentor {

namespace SJ = StrictJSON;

Json BidChange::toJson() const {
    Json out = Json::object();
    out["keywordId"] = keywordId;
    out["text"] = text;
    out["matchType"] = matchType;
    putOptional(out, "campaignId", campaignId);
    putOptional(out, "adGroupId", adGroupId);
    out["countries"] = countries;
    out["oldBid"] = oldBid.toJson();
    out["newBid"] = newBid.toJson();
    out["reason"] = reason;
    return out;
}

BidChange BidChange::fromJson(const Json& json) {
    SJ::object(json, "BidChange");
    BidChange change;
    change.keywordId = SJ::requiredInt(json, "keywordId");
    change.text = SJ::requiredString(json, "text");
    change.matchType = SJ::requiredString(json, "matchType");
    change.campaignId = SJ::optionalInt(json, "campaignId");
    change.adGroupId = SJ::optionalInt(json, "adGroupId");
    for (const Json& country : SJ::requiredArray(json, "countries")) {
        change.countries.push_back(SJ::string(country, "countries"));
    }
    change.oldBid = Money::fromJson(SJ::requiredMember(json, "oldBid"));
    change.newBid = Money::fromJson(SJ::requiredMember(json, "newBid"));
    change.reason = SJ::requiredString(json, "reason");
    return change;
}

}  // namespace zentor
