#include "ZentorCore/revenuecat/RevenueCatKeywordCache.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/CacheFolder.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

using nlohmann::json;

struct CachedEntry {
    TimePoint savedAt;
    std::vector<std::string> splitAdGroups;
    std::vector<std::pair<std::optional<std::string>, std::string>> keys;  // ad group, keyword
    std::vector<AttributedMetrics> metrics;
};

// One campaign's entry; throws when a member is missing or of the wrong type anywhere in it,
// or its date lies beyond the clock's range.
CachedEntry readEntry(const json& value) {
    CachedEntry entry;
    const json& savedAt = value.at("savedAt");
    if (!savedAt.is_number()) throw JSONDecodingError("savedAt");
    entry.savedAt = CacheFolder::fromReferenceSeconds(savedAt.get<double>());
    entry.splitAdGroups = value.at("splitAdGroups").get<std::vector<std::string>>();
    const json& rows = value.at("rows");
    // A loop over an object would walk its values: an entry damaged so would read as one with
    // no rows, or with rows it never held, and show no revenue until it expires.
    if (!rows.is_array()) throw JSONDecodingError("rows");
    for (const auto& row : rows) {
        std::optional<std::string> adGroup;
        if (auto found = row.find("adGroup"); found != row.end()) adGroup = found->get<std::string>();
        entry.keys.emplace_back(adGroup, row.at("keyword").get<std::string>());
        entry.metrics.push_back(AttributedMetrics::fromJson(row.at("metrics")));
    }
    return entry;
}

// The file's readable entries, or nothing when the file has no readable list of campaigns. An
// entry that cannot be read is left out: it costs only its own campaign, which is asked again,
// and the next save drops it while keeping the others.
std::optional<std::map<std::string, CachedEntry>> readCacheFile(const std::filesystem::path& file) {
    json document;
    try {
        const auto text = readFileIfExists(file);
        if (!text) return std::nullopt;
        document = parseJSON(*text);
    } catch (...) {
        return std::nullopt;
    }
    const auto campaigns = document.find("campaigns");
    if (!document.is_object() || campaigns == document.end() || !campaigns->is_object()) return std::nullopt;
    std::map<std::string, CachedEntry> entries;
    for (const auto& [campaign, value] : campaigns->items()) {
        try {
            entries.emplace(campaign, readEntry(value));
        } catch (...) {
            // Damaged: a miss for this campaign.
        }
    }
    return entries;
}

json entryJson(const CachedEntry& entry) {
    json rows = json::array();
    for (std::size_t i = 0; i < entry.keys.size(); ++i) {
        json row{{"keyword", entry.keys[i].second}, {"metrics", entry.metrics[i].toJson()}};
        if (entry.keys[i].first) row["adGroup"] = *entry.keys[i].first;
        rows.push_back(std::move(row));
    }
    return {{"savedAt", CacheFolder::referenceSeconds(entry.savedAt)},
            {"splitAdGroups", entry.splitAdGroups},
            {"rows", std::move(rows)}};
}

bool isFresh(TimePoint savedAt, TimePoint now) { return now - savedAt <= CacheFolder::maxAge; }

}  // namespace

std::string RevenueCatKeywordCache::fileName(const std::string& adamId, const std::string& start,
                                             const std::string& end) {
    return "rckw2-" + CacheFolder::lettersAndNumbers(adamId) + "-" + start + "_" + end + ".json";
}

std::optional<RevenueCatKeywordCache::Loaded> RevenueCatKeywordCache::load(const std::string& adamId,
                                                                           const std::string& start,
                                                                           const std::string& end,
                                                                           const std::string& campaign,
                                                                           TimePoint now) const {
    const std::string name = fileName(adamId, start, end);
    // The day texts come from the caller; a name that is not one file of the folder is a miss.
    if (!CacheFolder::isSingleFileName(name)) return std::nullopt;
    const auto entries = readCacheFile(directory / name);
    if (!entries) return std::nullopt;
    const auto found = entries->find(campaign);
    if (found == entries->end() || !isFresh(found->second.savedAt, now)) return std::nullopt;
    Loaded loaded;
    loaded.split = found->second.splitAdGroups;
    for (std::size_t i = 0; i < found->second.keys.size(); ++i)
        loaded.rows[{campaign, found->second.keys[i].first, found->second.keys[i].second}] = found->second.metrics[i];
    return loaded;
}

void RevenueCatKeywordCache::save(const std::map<RevenueCatKeywordKey, AttributedMetrics>& rows,
                                  const std::vector<std::string>& split, const std::string& adamId,
                                  const std::string& start, const std::string& end, const std::string& campaign,
                                  TimePoint now) const {
    const std::string name = fileName(adamId, start, end);
    if (CacheFolder::isSingleFileName(name)) {
        std::map<std::string, CachedEntry> entries;
        if (auto existing = readCacheFile(directory / name)) {
            for (auto& [key, entry] : *existing) {
                if (isFresh(entry.savedAt, now)) entries.emplace(key, std::move(entry));
            }
        }
        CachedEntry entry;
        entry.savedAt = now;
        entry.splitAdGroups = split;
        for (const auto& [key, metrics] : rows) {
            entry.keys.emplace_back(key.adGroup, key.keyword);
            entry.metrics.push_back(metrics);
        }
        entries[campaign] = std::move(entry);

        json campaigns = json::object();
        for (const auto& [key, value] : entries) campaigns[key] = entryJson(value);
        try {
            CacheFolder::save(directory, name, json{{"campaigns", std::move(campaigns)}});
        } catch (...) {
            // A cache that cannot be written is only a later miss.
        }
    }
    prune(now);
}

void RevenueCatKeywordCache::prune(TimePoint now) const { CacheFolder::pruneOlderThanMaxAge(directory, "rckw", now); }

}  // namespace zentor
