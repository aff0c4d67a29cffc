#include "ZentorCore/rank/RankModel.h"

#include <cmath>
#include <limits>

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

namespace {

struct KindInfo {
    VerdictKind kind;
    const char* raw;
    const char* title;
};

constexpr KindInfo kindTable[] = {
    {VerdictKind::behind, "behind", "Behind"},
    {VerdictKind::lowShare, "lowShare", "Low share"},
    {VerdictKind::leading, "leading", "Leading"},
    {VerdictKind::noData, "noData", "Too few impressions"},
};

// Strict readers for the stored form: a present value of the wrong type fails the record;
// null counts as absent for optional keys.

const Json& required(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (value == nullptr || value->is_null()) throw JSONDecodingError(std::string("Missing key \"") + key + "\".");
    return *value;
}

[[noreturn]] void wrongType(const char* key) {
    throw JSONDecodingError(std::string("Wrong type for key \"") + key + "\".");
}

std::int64_t readInt(const Json& value, const char* key) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            wrongType(key);
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        auto whole = truncatedToInt(number);
        if (whole && static_cast<double>(*whole) == number) return *whole;
    }
    wrongType(key);
}

double readDouble(const Json& value, const char* key) {
    if (!value.is_number()) wrongType(key);
    return value.get<double>();
}

std::string readString(const Json& value, const char* key) {
    if (!value.is_string()) wrongType(key);
    return value.get<std::string>();
}

bool readBool(const Json& value, const char* key) {
    if (!value.is_boolean()) wrongType(key);
    return value.get<bool>();
}

// Decimals travel as JSON numbers through their shortest round-trip double text, so 12.34
// reads back as exactly 12.34.
Decimal readDecimal(const Json& value, const char* key) {
    if (value.is_number_integer()) return Decimal(readInt(value, key));
    if (value.is_number_float()) {
        if (auto decimal = Decimal::fromDouble(value.get<double>())) return *decimal;
    }
    wrongType(key);
}

Json decimalJson(const Decimal& value) {
    if (value == value.rounded(0, Decimal::RoundingMode::down)) {
        if (auto whole = parseInt(value.toString())) return Json(*whole);
    }
    return Json(value.toDouble());
}

template <typename Read>
auto optionalValue(const Json& object, const char* key, Read read) -> std::optional<decltype(read(object, key))> {
    const Json* value = member(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    return read(*value, key);
}

}  // namespace

std::string rawValue(VerdictKind kind) { return kindTable[static_cast<int>(kind)].raw; }

std::optional<VerdictKind> verdictKindFromRawValue(std::string_view text) {
    for (const auto& entry : kindTable) {
        if (text == entry.raw) return entry.kind;
    }
    return std::nullopt;
}

std::string title(VerdictKind kind) { return kindTable[static_cast<int>(kind)].title; }

const std::vector<VerdictKind>& allVerdictKinds() {
    static const std::vector<VerdictKind> all{VerdictKind::behind, VerdictKind::lowShare, VerdictKind::leading,
                                              VerdictKind::noData};
    return all;
}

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
    return "no data";
}

Json RankVerdict::toJson() const {
    Json payload = Json::object();
    if (kind_ == VerdictKind::behind) payload["rank"] = rank_;
    Json json = Json::object();
    json[rawValue(kind_)] = payload;
    return json;
}

RankVerdict RankVerdict::fromJson(const Json& json) {
    requireObject(json);
    if (json.size() != 1) throw JSONDecodingError("A verdict must have exactly one key.");
    const std::string& key = json.begin().key();
    const Json& payload = json.begin().value();
    if (!payload.is_object()) wrongType("verdict");
    if (key == "leading") return leading();
    if (key == "lowShare") return lowShare();
    if (key == "noData") return noData();
    if (key == "behind") return behind(readInt(required(payload, "rank"), "rank"));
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
    out.term = readString(required(json, "term"), "term");
    out.impressions = readInt(required(json, "impressions"), "impressions");
    out.rank = optionalValue(json, "rank", readInt);
    out.lowShare = optionalValue(json, "lowShare", readDouble);
    out.highShare = optionalValue(json, "highShare", readDouble);
    out.popularity = optionalValue(json, "popularity", readInt);
    return out;
}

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
    json["matchedTerms"] = std::move(terms);
    putOptional(json, "lowShare", lowShare);
    putOptional(json, "highShare", highShare);
    putOptional(json, "popularity", popularity);
    json["impressions"] = impressions;
    json["taps"] = taps;
    json["spend"] = decimalJson(spend);
    json["installs"] = installs;
    if (suggestedBid) json["suggestedBid"] = decimalJson(*suggestedBid);
    json["verdict"] = verdict.toJson();
    json["priority"] = priority;
    putOptional(json, "createdAt", createdAt);
    putOptional(json, "modifiedAt", modifiedAt);
    return json;
}

KeywordRankStatus KeywordRankStatus::fromJson(const Json& json) {
    requireObject(json);
    KeywordRankStatus out;
    out.keywordId = readInt(required(json, "keywordId"), "keywordId");
    out.text = readString(required(json, "text"), "text");
    out.matchType = readString(required(json, "matchType"), "matchType");
    out.campaignId = optionalValue(json, "campaignId", readInt);
    out.campaignName = optionalValue(json, "campaignName", readString);
    out.adGroupId = optionalValue(json, "adGroupId", readInt);
    out.adGroupName = optionalValue(json, "adGroupName", readString);
    out.country = optionalValue(json, "country", readString);
    out.currentBid = optionalValue(json, "currentBid", [](const Json& value, const char*) { return Money::fromJson(value); });
    out.bidInherited = readBool(required(json, "bidInherited"), "bidInherited");
    out.rank = optionalValue(json, "rank", readInt);
    out.rankedTerm = optionalValue(json, "rankedTerm", readString);
    const Json& terms = required(json, "matchedTerms");
    if (!terms.is_array()) wrongType("matchedTerms");
    out.matchedTerms = readArray(terms, [](const Json& value) { return TermRank::fromJson(value); });
    out.lowShare = optionalValue(json, "lowShare", readDouble);
    out.highShare = optionalValue(json, "highShare", readDouble);
    out.popularity = optionalValue(json, "popularity", readInt);
    out.impressions = readInt(required(json, "impressions"), "impressions");
    out.taps = readInt(required(json, "taps"), "taps");
    out.spend = readDecimal(required(json, "spend"), "spend");
    out.installs = readInt(required(json, "installs"), "installs");
    out.suggestedBid = optionalValue(json, "suggestedBid", readDecimal);
    out.verdict = RankVerdict::fromJson(required(json, "verdict"));
    out.priority = readDouble(required(json, "priority"), "priority");
    out.createdAt = optionalValue(json, "createdAt", readString);
    out.modifiedAt = optionalValue(json, "modifiedAt", readString);
    return out;
}

}  // namespace zentor
