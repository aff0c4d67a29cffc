#include "ZentorCore/api/Campaign.h"

#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/platform/Unicode.h"

namespace zentor {

namespace {

std::vector<std::string> readTextList(const Json& value) {
    return readArray(value, [](const Json& item) {
        if (!item.is_string()) throw JSONDecodingError("Expected to decode a string but found something else.");
        return item.get<std::string>();
    });
}

// A member that is there and not null.
const Json* presentMember(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value && !value->is_null() ? value : nullptr;
}

std::optional<Money> looseMoney(const Json& object, std::string_view key) {
    auto loose = decodeTolerant(object, key, Campaign::LooseMoney::fromJson);
    return loose ? loose->money : std::nullopt;
}

}  // namespace

Campaign::Targeting::Region Campaign::Targeting::Region::fromJson(const Json& json) {
    requireObject(json);
    Region region;
    if (const Json* include = presentMember(json, "include")) region.include = readTextList(*include);
    return region;
}

Campaign::Targeting Campaign::Targeting::fromJson(const Json& json) {
    requireObject(json);
    Targeting targeting;
    if (const Json* region = presentMember(json, "countryOrRegion"))
        targeting.countryOrRegion = Region::fromJson(*region);
    return targeting;
}

Campaign::LooseMoney Campaign::LooseMoney::fromJson(const Json& json) {
    requireObject(json);
    LooseMoney loose;
    // "amount" decides even when it is null: the object itself is the money.
    if (json.contains("amount")) {
        try {
            loose.money = Money::fromJson(json);
        } catch (const JSONDecodingError&) {}
    } else {
        loose.money = decodeTolerant(json, "value", Money::fromJson);
    }
    return loose;
}

Campaign Campaign::fromJson(const Json& json) {
    requireObject(json);
    Campaign campaign;
    campaign.id = decodeRequiredId(json, "id");
    campaign.name = decodeStringOrEmpty(json, "name");

    std::optional<std::vector<std::string>> countries;
    if (auto targeting = decodeTolerant(json, "targeting", Targeting::fromJson);
        targeting && targeting->countryOrRegion && targeting->countryOrRegion->include) {
        countries = targeting->countryOrRegion->include;  // kept even when empty
    } else {
        countries = decodeTolerant(json, "countriesOrRegions", readTextList);
    }
    if (countries) {
        for (auto& code : *countries) code = unicodeUppercased(code);
        campaign.targetCountries = std::move(countries);
    }

    campaign.dailyBudget = looseMoney(json, "dailyBudgetAmount");
    if (!campaign.dailyBudget) campaign.dailyBudget = looseMoney(json, "dailyBudget");
    campaign.lifetimeBudget = looseMoney(json, "budgetAmount");

    campaign.supplySources = decodeTolerant(json, "supplySources", readTextList);
    campaign.adChannelType = decodeLenientString(json, "adChannelType");
    campaign.promotedObjectType = decodeLenientString(json, "promotedObjectType");
    campaign.promotedObjectId = decodeLenientString(json, "promotedObjectId");
    campaign.status = decodeLenientString(json, "status");
    campaign.displayStatus = decodeLenientString(json, "displayStatus");
    campaign.deleted = decodeLenientBool(json, "deleted");
    return campaign;
}

}  // namespace zentor
