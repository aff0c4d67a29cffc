#include "ZentorCore/revenuecat/RevenueCatKeywordCache.h"

#include <nlohmann/json.hpp>

#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/rank/CacheFolder.h"

namespace zentor {

namespace {

using nlohmann::json;

struct CachedEntry {
    TimePoint savedAt;
    std::vector<std::string> splitAdGroups;
    std::vector<std::pair<std::optional<std::string>, std::string>> keys;  // ad group, keyword
    std::vector<AttributedMetrics> metrics;
};

// The whole file, or nothing when a required member is missing or mistyped anywhere.
std::optional<std::map<std::string, CachedEntry>> readCacheFile(const std::filesystem::path& file) {
    try {
        const auto text = readFileIfExists(file);
        if (!text) return std::nullopt;
        const json document = parseJSON(*text);
        const json& campaigns = document.at("campaigns");
        if (!campaigns.is_object()) return std::nullopt;
        std::map<std::string, CachedEntry> entries;
        for (const auto& [campaign, value] : campaigns.items()) {
            CachedEntry entry;
            const json& savedAt = value.at("savedAt");
            if (!savedAt.is_number()) return std::nullopt;
            // A date beyond the clock's range throws here, so the file is unreadable as a whole.
            entry.savedAt = CacheFolder::fromReferenceSeconds(savedAt.get<double>());
            entry.splitAdGroups = value.at("splitAdGroups").get<std::vector<std::string>>();
            for (const auto& row : value.at("rows")) {
                std::optional<std::string> adGroup;
                if (auto found = row.find("adGroup"); found != row.end()) adGroup = found->get<std::string>();
                entry.keys.emplace_back(adGroup, row.at("keyword").get<std::string>());
                entry.metrics.push_back(AttributedMetrics::fromJson(row.at("metrics")));
            }
            entries.emplace(campaign, std::move(entry));
        }
        return entries;
    } catch (...) {
        return std::nullopt;
    }
}

json entryJson(const CachedEntry& entry) {
    json rows = json::array();
    for (std::size_t i = 0; i < entry.keys.size(); ++i) {
        json row{{"keyword", entry.keys[i].second}, {"metrics", entry.metrics[i].toJson()}};
        if (entry.keys[i].first) row["adGroup"] = *entry.keys[i].first;
        rows.push_back(std::move(row));
    }
    return {{"savedAt", CacheFolder::referenceSeconds(entry.savedAt)}, {"splitAdGroups", entry.splitAdGroups}, {"rows", std::move(rows)}};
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
