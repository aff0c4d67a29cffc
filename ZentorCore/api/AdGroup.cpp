/*
 * Reads ad groups with their bid strategies from JSON and writes them back under the same keys. A
 * group reads its strategy and the strategy its bid, both tolerantly, so an unreadable inner value
 * does not fail what surrounds it.
 */
#include "ZentorCore/api/AdGroup.h"

#include "ZentorCore/api/LenientJSONTemplates.h"

namespace zentor {

BidStrategy BidStrategy::fromJson(const Json& json) {
    requireObject(json);
    BidStrategy strategy;
    strategy.bidStrategyType = decodeLenientString(json, "bidStrategyType");
    strategy.bidStrategyGoal = decodeLenientString(json, "bidStrategyGoal");
    strategy.bid = decodeTolerant(json, "bid", Money::fromJson);
    return strategy;
}

Json BidStrategy::toJson() const {
    Json out = Json::object();
    putOptional(out, "bidStrategyType", bidStrategyType);
    putOptional(out, "bidStrategyGoal", bidStrategyGoal);
    // The bid is an object and goes through its own toJson(); without one the key is left out, not
    // written as null.
    if (bid) out["bid"] = bid->toJson();
    return out;
}

AdGroup AdGroup::fromJson(const Json& json) {
    requireObject(json);
    AdGroup group;
    group.id = decodeRequiredId(json, "id");
    // A missing name becomes an empty text, and toJson() then writes it as such.
    group.name = decodeStringOrEmpty(json, "name");
    group.campaignId = decodeLenientInt(json, "campaignId");
    group.status = decodeLenientString(json, "status");
    group.bidStrategy = decodeTolerant(json, "bidStrategy", BidStrategy::fromJson);
    group.deleted = decodeLenientBool(json, "deleted");
    return group;
}

Json AdGroup::toJson() const {
    Json out = Json::object();
    out["id"] = id;
    out["name"] = name;
    putOptional(out, "campaignId", campaignId);
    putOptional(out, "status", status);
    if (bidStrategy) out["bidStrategy"] = bidStrategy->toJson();
    putOptional(out, "deleted", deleted);
    return out;
}

}  // namespace zentor
