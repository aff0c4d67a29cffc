/*
 * Keeps finished rank checks as JSON files, one for each combination of settings, and turns them
 * back into checks. The key's fields become the file name, so a check made under other settings
 * lands in another file. An entry holds the fields of a check flat, with its day range as two
 * times, and CacheFolder does the writing and loading. There are two ways to the same file text,
 * toJson() and fileText(), and fromJson() reads both, so a new field has to go into all three as
 * well as the constructor and result().
 */
#include "ZentorCore/rank/RankCache.h"

#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/CacheFolder.h"
#include "ZentorCore/platform/JSONText.h"
#include "ZentorCore/platform/NumberText.h"

#include <cmath>
#include <string_view>

namespace zentor {

namespace SJ = StrictJSON;

std::string RankCacheKey::rulesTag() const {
    // Rounding comes before the cut to an integer, so 0.9996 becomes 999.6 and then 1000, not 999.
    // Thresholds are told apart to a thousandth: 0.5004 gives 500, the same tag as 0.5.
    auto scaled = truncatedToInt(std::round(rules.lowShareThreshold * 1000.0));  // std::round: halves away from zero
    // The letter before each number keeps neighbours apart: target 1 with popularity 11 gives
    // t1p11, target 11 with popularity 1 gives t11p1.
    return "t" + formatInt(rules.targetRank) + "p" + formatInt(rules.minPopularity) + "s" +
           (scaled ? formatInt(*scaled) : std::string("nan")) + "i" + formatInt(rules.minImpressions);
}

// Each field of the key takes part. A field added to the key but not here would let two different
// checks share a file, and the later save would replace the earlier one.
std::string RankCacheKey::fileName() const {
    return "rank-" + CacheFolder::accountPart(adAccountId) + "-" + CacheFolder::lettersAndNumbers(adamId) + "-" +
           rawValue(granularity) + "-" + formatInt(days) + "-" + rawValue(slot) + "-" +
           (includePaused ? "paused" : "running") + "-" + rulesTag() + ".json";
}

RankCacheEntry::RankCacheEntry(TimePoint savedAt, const CheckResult& result)
    : savedAt(savedAt),
      rangeStart(result.range.start),
      rangeEnd(result.range.end),
      statuses(result.statuses),
      warnings(result.warnings),
      appName(result.appName),
      pausedCampaignIds(result.pausedCampaignIds) {}

// The save time belongs to the entry, not to the check, and is dropped here.
CheckResult RankCacheEntry::result() const {
    return CheckResult{statuses, DayRange(rangeStart, rangeEnd), warnings, appName, pausedCampaignIds};
}

Json RankCacheEntry::toJson() const {
    Json statusList = Json::array();
    for (const auto& status : statuses) statusList.push_back(status.toJson());
    Json json = Json::object();
    json["savedAt"] = CacheFolder::referenceSeconds(savedAt);
    json["rangeStart"] = CacheFolder::referenceSeconds(rangeStart);
    json["rangeEnd"] = CacheFolder::referenceSeconds(rangeEnd);
    json["statuses"] = std::move(statusList);
    json["warnings"] = warnings;
    putOptional(json, "appName", appName);
    // An absent list means the paused campaigns are unknown, an empty one that there are none.
    // RankScope::cacheUsable() depends on this difference.
    putOptional(json, "pausedCampaignIds", pausedCampaignIds);
    return json;
}

std::string RankCacheEntry::fileText(TimePoint savedAt, const CheckResult& result) {
    // Everything but the statuses as one document with an empty list in their place, and the
    // statuses' texts put in there one by one: a compact list is its items' texts joined by
    // commas. Names and strings are escaped in the text, so the empty list's bare key occurs
    // once.
    RankCacheEntry rest;
    // The statuses of this entry stay empty on purpose, which puts the empty list into the
    // outline.
    rest.savedAt = savedAt;
    rest.rangeStart = result.range.start;
    rest.rangeEnd = result.range.end;
    rest.warnings = result.warnings;
    rest.appName = result.appName;
    rest.pausedCampaignIds = result.pausedCampaignIds;
    const std::string outline = dumpJSON(rest.toJson());
    static constexpr std::string_view emptyList = R"("statuses":[])";
    const std::size_t at = outline.find(emptyList);
    if (at == std::string::npos) return dumpJSON(RankCacheEntry(savedAt, result).toJson());  // never met
    // The searched text has 13 characters, so with a match at 1 this is 1 + 13 - 1 = 13. The text
    // before it ends with the opening bracket, the text from it starts with the closing one.
    const std::size_t listStart = at + emptyList.size() - 1;                                 // at the closing bracket

    std::string text;
    text.reserve(outline.size() + result.statuses.size() * 512);
    text.append(outline, 0, listStart);
    for (std::size_t i = 0; i < result.statuses.size(); ++i) {
        // The comma goes before each item but the first. Without statuses the two halves join to
        // the unchanged outline.
        if (i > 0) text += ',';
        text += dumpJSON(result.statuses[i].toJson());
    }
    text.append(outline, listStart, std::string::npos);
    return text;
}

RankCacheEntry RankCacheEntry::fromJson(const Json& json) {
    SJ::object(json, "entry");
    RankCacheEntry entry;
    entry.savedAt = CacheFolder::fromReferenceSeconds(SJ::requiredNumber(json, "savedAt"));
    entry.rangeStart = CacheFolder::fromReferenceSeconds(SJ::requiredNumber(json, "rangeStart"));
    entry.rangeEnd = CacheFolder::fromReferenceSeconds(SJ::requiredNumber(json, "rangeEnd"));
    for (const auto& status : SJ::requiredArray(json, "statuses")) {
        entry.statuses.push_back(KeywordRankStatus::fromJson(status));
    }
    for (const auto& warning : SJ::requiredArray(json, "warnings")) {
        entry.warnings.push_back(SJ::string(warning, "warnings"));
    }
    entry.appName = SJ::optionalString(json, "appName");
    if (const Json* ids = SJ::optionalMember(json, "pausedCampaignIds")) {
        // Filling a separate list keeps a stored empty array as a present, empty list instead of
        // an absent one.
        std::vector<std::int64_t> list;
        for (const auto& id : SJ::array(*ids, "pausedCampaignIds"))
            list.push_back(SJ::integer(id, "pausedCampaignIds"));
        entry.pausedCampaignIds = std::move(list);
    }
    return entry;
}

void RankCache::save(const RankCacheEntry& entry, const RankCacheKey& key) const {
    CacheFolder::save(directory_, key.fileName(), entry.toJson());
}

// Uses the same file name as the other overload, so for one key the later save of either kind
// replaces the earlier.
void RankCache::save(TimePoint savedAt, const CheckResult& result, const RankCacheKey& key) const {
    CacheFolder::saveText(directory_, key.fileName(), RankCacheEntry::fileText(savedAt, result));
}

std::optional<RankCacheEntry> RankCache::load(const RankCacheKey& key, TimePoint now) const {
    return CacheFolder::load<RankCacheEntry>(directory_, key.fileName(), now);
}

}  // namespace zentor
