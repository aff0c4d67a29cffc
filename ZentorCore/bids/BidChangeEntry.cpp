#include "ZentorCore/bids/BidChangeEntry.h"

#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/StrictJSON.h"

#include <algorithm>

namespace zentor {

namespace SJ = StrictJSON;

bool sameCountry(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    const std::string left = a.value_or(""), right = b.value_or("");
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char x, char y) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool BidChangeEntry::matches(std::int64_t id, const std::optional<std::string>& otherCountry) const {
    return keywordId == id && (!country || sameCountry(country, otherCountry));
}

Json BidChangeEntry::toJson() const {
    Json out = Json::object();
    out["keywordId"] = keywordId;
    putOptional(out, "country", country);
    if (oldBid) out["oldBid"] = oldBid->toJson();
    out["newBid"] = newBid.toJson();
    out["changedOn"] = changedOn;
    out["isTest"] = isTest;
    return out;
}

BidChangeEntry BidChangeEntry::fromJson(const Json& json) {
    SJ::object(json, "entry");
    BidChangeEntry entry;
    entry.keywordId = SJ::requiredInt(json, "keywordId");
    entry.country = SJ::optionalString(json, "country");
    if (const Json* old = SJ::optionalMember(json, "oldBid")) entry.oldBid = Money::fromJson(*old);
    entry.newBid = Money::fromJson(SJ::requiredMember(json, "newBid"));
    entry.changedOn = SJ::requiredString(json, "changedOn");
    entry.isTest = SJ::requiredBool(json, "isTest");
    return entry;
}

}  // namespace zentor
