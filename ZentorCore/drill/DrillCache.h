#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One drill-down per ad account, app and date range.
struct DrillCacheKey {
    std::optional<std::int64_t> adAccountId;
    std::string adamId;
    std::string start;  // day text of the first day
    std::string end;    // day text of the last day

    DrillCacheKey(std::optional<std::int64_t> adAccountId, std::string adamId, std::string start, std::string end)
        : adAccountId(adAccountId), adamId(std::move(adamId)), start(std::move(start)), end(std::move(end)) {}
    DrillCacheKey(std::optional<std::int64_t> adAccountId, std::string adamId, const DayRange& range)
        : DrillCacheKey(adAccountId, std::move(adamId), range.startString(), range.endString()) {}

    // "drill-<account or none>-<app id letters and numbers>-<start>_<end>.json".
    std::string fileName() const;

    friend bool operator==(const DrillCacheKey&, const DrillCacheKey&) = default;
};

struct DrillCacheEntry {
    TimePoint savedAt;
    TimePoint rangeStart;
    TimePoint rangeEnd;
    std::vector<CampaignNode> campaigns;
    std::vector<std::string> warnings;

    DrillCacheEntry(TimePoint savedAt, const DayRange& range, std::vector<CampaignNode> campaigns,
                    std::vector<std::string> warnings)
        : savedAt(savedAt),
          rangeStart(range.start),
          rangeEnd(range.end),
          campaigns(std::move(campaigns)),
          warnings(std::move(warnings)) {}

    DayRange range() const { return DayRange(rangeStart, rangeEnd); }
    DrillDownResult result() const { return DrillDownResult{campaigns, range(), warnings}; }

    // All five keys required; dates as seconds since 2001-01-01 UTC.
    Json toJson() const;
    // The same for a tree held elsewhere, without copying it into an entry.
    static Json toJson(TimePoint savedAt, const DayRange& range, const std::vector<CampaignNode>& campaigns,
                       const std::vector<std::string>& warnings);
    static DrillCacheEntry fromJson(const Json& json);
};

// The last drill-down of each key, in the cache folder. Every save also removes drill files
// (and only those) last modified more than 30 days ago.
class DrillCache {
public:
    explicit DrillCache(std::filesystem::path directory, Clock clock = systemClock())
        : directory_(std::move(directory)), clock_(std::move(clock)) {}

    // The caches folder of the bundle identifier (CacheFolder::standard).
    static DrillCache standard(const std::string& bundleId);

    const std::filesystem::path& directory() const { return directory_; }

    // Writes the entry atomically, then prunes old drill files. Throws FileError; when the
    // write fails nothing is pruned and the key's earlier file stays intact.
    void save(const DrillCacheEntry& entry, const DrillCacheKey& key) const;
    // The same file for a tree held elsewhere (a published one, shared with the screens),
    // without copying it into an entry.
    void save(TimePoint savedAt, const DayRange& range, const std::vector<CampaignNode>& campaigns,
              const std::vector<std::string>& warnings, const DrillCacheKey& key) const;

    // The key's entry, or nothing; never throws. Undecodable files and entries saved more
    // than 30 days before `now` are deleted.
    std::optional<DrillCacheEntry> load(const DrillCacheKey& key, TimePoint now) const;

private:
    void prune() const;

    std::filesystem::path directory_;
    Clock clock_;
};

}  // namespace zentor
