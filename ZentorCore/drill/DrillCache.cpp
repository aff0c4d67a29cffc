/*
 * Stores drill-down results as JSON files, one per key, and reads them back. Saving turns the
 * entry into JSON, hands it to CacheFolder under the key's file name and then clears out old drill
 * files. Loading goes through CacheFolder as well, which is given DrillCacheEntry as the type to
 * decode. Times travel as reference seconds in both directions, so toJson and fromJson must change
 * together.
 */
#include "ZentorCore/drill/DrillCache.h"

#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/CacheFolder.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace SJ = StrictJSON;

// The "drill-" prefix must match the one prune() passes, or old files would no longer be found.
// The day texts go in unchanged, so they must already suit a file name.
std::string DrillCacheKey::fileName() const {
    return "drill-" + CacheFolder::accountPart(adAccountId) + "-" + CacheFolder::lettersAndNumbers(adamId) + "-" +
           start + "_" + end + ".json";
}

Json DrillCacheEntry::toJson() const { return toJson(savedAt, range(), campaigns, warnings); }

Json DrillCacheEntry::toJson(TimePoint savedAt, const DayRange& range, const std::vector<CampaignNode>& campaigns,
                             const std::vector<std::string>& warnings) {
    Json json = Json::object();
    json["savedAt"] = CacheFolder::referenceSeconds(savedAt);
    json["rangeStart"] = CacheFolder::referenceSeconds(range.start);
    json["rangeEnd"] = CacheFolder::referenceSeconds(range.end);
    json["campaigns"] = campaignsToJson(campaigns);
    Json warningList = Json::array();
    for (const auto& warning : warnings) warningList.push_back(warning);
    json["warnings"] = std::move(warningList);
    return json;
}

DrillCacheEntry DrillCacheEntry::fromJson(const Json& json) {
    SJ::object(json, "entry");
    auto savedAt = CacheFolder::fromReferenceSeconds(SJ::requiredNumber(json, "savedAt"));
    auto start = CacheFolder::fromReferenceSeconds(SJ::requiredNumber(json, "rangeStart"));
    auto end = CacheFolder::fromReferenceSeconds(SJ::requiredNumber(json, "rangeEnd"));
    auto campaigns = campaignsFromJson(SJ::requiredArray(json, "campaigns"));
    std::vector<std::string> warnings;
    for (const auto& warning : SJ::requiredArray(json, "warnings")) warnings.push_back(SJ::string(warning, "warnings"));
    return DrillCacheEntry(savedAt, DayRange(start, end), std::move(campaigns), std::move(warnings));
}

DrillCache DrillCache::standard(const std::string& bundleId) { return DrillCache(CacheFolder::standard(bundleId)); }

void DrillCache::save(const DrillCacheEntry& entry, const DrillCacheKey& key) const {
    save(entry.savedAt, entry.range(), entry.campaigns, entry.warnings, key);
}

void DrillCache::save(TimePoint savedAt, const DayRange& range, const std::vector<CampaignNode>& campaigns,
                      const std::vector<std::string>& warnings, const DrillCacheKey& key) const {
    // A failed write throws here, which is what keeps prune() from running after it.
    CacheFolder::save(directory_, key.fileName(), DrillCacheEntry::toJson(savedAt, range, campaigns, warnings));
    prune();
}

std::optional<DrillCacheEntry> DrillCache::load(const DrillCacheKey& key, TimePoint now) const {
    return CacheFolder::load<DrillCacheEntry>(directory_, key.fileName(), now);
}

// Age is measured by the cache's own clock, whereas load() uses the `now` of its caller.
void DrillCache::prune() const { CacheFolder::pruneOlderThanMaxAge(directory_, "drill-", clock_()); }

}  // namespace zentor
