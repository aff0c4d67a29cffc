/*
 * Gives verdicts, matched terms and keyword statuses their stored JSON form and reads it back, and
 * supplies the texts for verdicts. A status writes its terms and its verdict through their own
 * toJson() and reads them through their own fromJson(). Writer and reader spell the keys
 * separately, so a renamed or added key has to change in both. The rank history and the cache
 * build on these forms, and a change here also affects files that are already saved.
 */
#include "ZentorCore/rank/RankModel.h"

#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/NumberText.h"

namespace zentor {

namespace SJ = StrictJSON;

namespace {

// raw is the name used in stored JSON, title the wording for people. A title can be reworded
// freely, but a changed raw no longer matches verdicts already saved.
struct KindInfo {
    VerdictKind kind;
    const char* raw;
    const char* title;
};

// The rows must stand in the order of the enum, because rawValue() and title() use the kind's
// number as the index: leading is number 2 and finds the third row. A kind added in the middle of
// the enum needs its row at the same place.
constexpr KindInfo kindTable[] = {
    {VerdictKind::behind, "behind", "Behind"},
    {VerdictKind::lowShare, "lowShare", "Low share"},
    {VerdictKind::leading, "leading", "Leading"},
    {VerdictKind::noData, "noData", "Too few impressions"},
};

}  // namespace

std::string rawValue(VerdictKind kind) { return kindTable[static_cast<int>(kind)].raw; }

// Compares with the stored names and not the titles: "lowShare" is found, "Low share" gives
// nothing.
std::optional<VerdictKind> verdictKindFromRawValue(std::string_view text) {
    for (const auto& entry : kindTable) {
        if (text == entry.raw) return entry.kind;
    }
    return std::nullopt;
}

std::string title(VerdictKind kind) { return kindTable[static_cast<int>(kind)].title; }

const std::vector<VerdictKind>& allVerdictKinds() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. A new kind has to be added here by hand.
    static const std::vector<VerdictKind> all{VerdictKind::behind, VerdictKind::lowShare, VerdictKind::leading,
                                              VerdictKind::noData};
    return all;
}

// rank_ is 0 for the other kinds, and returning nothing keeps that 0 from being taken for a rank.
std::optional<std::int64_t> RankVerdict::behindRank() const {
    if (kind_ == VerdictKind::behind) return rank_;
    return std::nullopt;
}

std::string RankVerdict::label() const {
    switch (kind_) {
        case VerdictKind::leading: return "leading";
        case VerdictKind::behind: return "behind (#" + formatInt(rank_) + ")";
        case VerdictKind::lowShare: return "low share";
        case VerdictKind::noData: return "no data";
    }
    // The cases above cover the whole enum; this line gives a result for a value outside it.
    return "no data";
}

Json RankVerdict::toJson() const {
    Json payload = Json::object();
    // The other kinds keep an empty object as their payload, since fromJson() passes the payload
    // through an object check whatever the verdict.
    if (kind_ == VerdictKind::behind) payload["rank"] = rank_;
    Json json = Json::object();
    json[rawValue(kind_)] = payload;
    return json;
}

RankVerdict RankVerdict::fromJson(const Json& json) {
    requireObject(json);
    // The size is checked before begin() is used, because an empty object has no first member to
    // read.
    if (json.size() != 1) throw JSONDecodingError("A verdict must have exactly one key.");
    const std::string& key = json.begin().key();
    const Json& payload = SJ::object(json.begin().value(), "verdict");
    // These names repeat the raw column of kindTable, which toJson() writes. If one side changes
    // alone, verdicts written from then on cannot be read back.
    if (key == "leading") return leading();
    if (key == "lowShare") return lowShare();
    if (key == "noData") return noData();
    if (key == "behind") return behind(SJ::requiredInt(payload, "rank"));
    throw JSONDecodingError("Unknown verdict \"" + key + "\".");
}

Json TermRank::toJson() const {
    Json json = Json::object();
    json["term"] = term;
    json["impressions"] = impressions;
    putOptional(json, "rank", rank);
    putOptional(json, "lowShare", lowShare);
    putOptional(json, "highShare", highShare);
    putOptional(json, "popularity", popularity);
    return json;
}

TermRank TermRank::fromJson(const Json& json) {
    requireObject(json);
    TermRank out;
    out.term = SJ::requiredString(json, "term");
    out.impressions = SJ::requiredInt(json, "impressions");
    out.rank = SJ::optionalInt(json, "rank");
    out.lowShare = SJ::optionalNumber(json, "lowShare");
    out.highShare = SJ::optionalNumber(json, "highShare");
    out.popularity = SJ::optionalInt(json, "popularity");
    return out;
}

// One keyword has a status for each of its countries, so the keyword id alone would not tell the
// rows apart: 12 gives "12|US" and "12|DE".
std::string KeywordRankStatus::rowId() const { return formatInt(keywordId) + "|" + country.value_or(""); }

Json KeywordRankStatus::toJson() const {
    Json json = Json::object();
    json["keywordId"] = keywordId;
    json["text"] = text;
    json["matchType"] = matchType;
    putOptional(json, "campaignId", campaignId);
    putOptional(json, "campaignName", campaignName);
    putOptional(json, "adGroupId", adGroupId);
    putOptional(json, "adGroupName", adGroupName);
    putOptional(json, "country", country);
    if (currentBid) json["currentBid"] = currentBid->toJson();
    json["bidInherited"] = bidInherited;
    putOptional(json, "rank", rank);
    putOptional(json, "rankedTerm", rankedTerm);
    Json terms = Json::array();
    for (const auto& term : matchedTerms) terms.push_back(term.toJson());
    // Written even when empty, because fromJson() requires the list.
    json["matchedTerms"] = std::move(terms);
    putOptional(json, "lowShare", lowShare);
    putOptional(json, "highShare", highShare);
    putOptional(json, "popularity", popularity);
    json["impressions"] = impressions;
    json["taps"] = taps;
    // Amounts pass through the decimal helpers here and in fromJson(), so the two sides have to
    // change together.
    json["spend"] = SJ::decimalJson(spend);
    json["installs"] = installs;
    if (suggestedBid) json["suggestedBid"] = SJ::decimalJson(*suggestedBid);
    json["verdict"] = verdict.toJson();
    json["priority"] = priority;
    putOptional(json, "createdAt", createdAt);
    putOptional(json, "modifiedAt", modifiedAt);
    return json;
}

KeywordRankStatus KeywordRankStatus::fromJson(const Json& json) {
    requireObject(json);
    KeywordRankStatus out;
    out.keywordId = SJ::requiredInt(json, "keywordId");
    out.text = SJ::requiredString(json, "text");
    out.matchType = SJ::requiredString(json, "matchType");
    out.campaignId = SJ::optionalInt(json, "campaignId");
    out.campaignName = SJ::optionalString(json, "campaignName");
    out.adGroupId = SJ::optionalInt(json, "adGroupId");
    out.adGroupName = SJ::optionalString(json, "adGroupName");
    out.country = SJ::optionalString(json, "country");
    if (const Json* bid = SJ::optionalMember(json, "currentBid")) out.currentBid = Money::fromJson(*bid);
    // Required even when there is no bid, as toJson() writes it in either case.
    out.bidInherited = SJ::requiredBool(json, "bidInherited");
    out.rank = SJ::optionalInt(json, "rank");
    out.rankedTerm = SJ::optionalString(json, "rankedTerm");
    out.matchedTerms =
        readArray(SJ::requiredArray(json, "matchedTerms"), [](const Json& value) { return TermRank::fromJson(value); });
    out.lowShare = SJ::optionalNumber(json, "lowShare");
    out.highShare = SJ::optionalNumber(json, "highShare");
    out.popularity = SJ::optionalInt(json, "popularity");
    out.impressions = SJ::requiredInt(json, "impressions");
    out.taps = SJ::requiredInt(json, "taps");
    out.spend = SJ::requiredDecimal(json, "spend");
    out.installs = SJ::requiredInt(json, "installs");
    out.suggestedBid = SJ::optionalDecimal(json, "suggestedBid");
    // The verdict and the priority are taken as stored and not judged again. They hold for the
    // rules of the check that wrote them, which is why RankCacheKey carries the rules in its file
    // name.
    out.verdict = RankVerdict::fromJson(SJ::requiredMember(json, "verdict"));
    out.priority = SJ::requiredNumber(json, "priority");
    out.createdAt = SJ::optionalString(json, "createdAt");
    out.modifiedAt = SJ::optionalString(json, "modifiedAt");
    return out;
}

}  // namespace zentor
