/*
 * Keeps each daily share report as one JSON file whose name comes from its key. Saving and loading
 * build the same name and leave the file work to CacheFolder, which calls fromJson or toJson's
 * result for the content.
 */
#include "ZentorCore/rank/DailyShareCache.h"

#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/CacheFolder.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace SJ = StrictJSON;

std::string DailyShareCacheKey::fileName() const {
    // All five key fields go into the name, so a change to this format means files saved earlier
    // are no longer found.
    return "rankdaily-" + CacheFolder::accountPart(adAccountId) + "-" + CacheFolder::lettersAndNumbers(adamId) +
           "-DAILY-" + start + "_" + end + "-" + rawValue(slot) + ".json";
}

Json DailyShareCacheEntry::toJson() const {
    Json list = Json::array();
    for (const auto& row : rows) list.push_back(row.toJson());
    return Json{{"savedAt", CacheFolder::referenceSeconds(savedAt)}, {"rows", std::move(list)}};
}

DailyShareCacheEntry DailyShareCacheEntry::fromJson(const Json& json) {
    SJ::object(json, "entry");
    DailyShareCacheEntry entry;
    entry.savedAt = CacheFolder::fromReferenceSeconds(SJ::requiredNumber(json, "savedAt"));
    // An exception from one row ends the whole decoding, so a partly filled entry is never
    // returned.
    for (const auto& row : SJ::requiredArray(json, "rows")) entry.rows.push_back(ImpressionShareRow::fromJson(row));
    return entry;
}

DailyShareCache DailyShareCache::standard(const std::string& bundleId) {
    return DailyShareCache(CacheFolder::standard(bundleId));
}

void DailyShareCache::save(const DailyShareCacheEntry& entry, const DailyShareCacheKey& key) const {
    CacheFolder::save(directory_, key.fileName(), entry.toJson());
}

std::optional<DailyShareCacheEntry> DailyShareCache::load(const DailyShareCacheKey& key, TimePoint now) const {
    return CacheFolder::load<DailyShareCacheEntry>(directory_, key.fileName(), now);
}

}  // namespace zentor
