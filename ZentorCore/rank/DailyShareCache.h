#pragma once

#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One daily impression-share report per account, app, ad slot and 7-day range.
struct DailyShareCacheKey {
    std::optional<std::int64_t> adAccountId;
    std::string adamId;
    ImpressionShareReportType slot;
    std::string start;  // day text of the first day
    std::string end;    // day text of the last day

    DailyShareCacheKey(std::optional<std::int64_t> adAccountId, std::string adamId, ImpressionShareReportType slot,
                       const DayRange& range)
        : adAccountId(adAccountId),
          adamId(std::move(adamId)),
          slot(slot),
          start(range.startString()),
          end(range.endString()) {}

    // "rankdaily-<account or none>-<app id letters and numbers>-DAILY-<start>_<end>-<slot>.json".
    std::string fileName() const;

    friend bool operator==(const DailyShareCacheKey&, const DailyShareCacheKey&) = default;
};

struct DailyShareCacheEntry {
    TimePoint savedAt;
    std::vector<ImpressionShareRow> rows;  // in the order Apple returned them

    // {"savedAt": seconds since 2001-01-01 UTC, "rows": [...]}, both required.
    Json toJson() const;
    static DailyShareCacheEntry fromJson(const Json& json);
};

// The raw daily rows in the cache folder; entries more than 30 days old are dropped on load.
class DailyShareCache {
public:
    explicit DailyShareCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

    // The cache folder for the bundle identifier (the drill cache's folder).
    static DailyShareCache standard(const std::string& bundleId);

    const std::filesystem::path& directory() const { return directory_; }

    // Writes atomically; throws FileError, leaving the key's earlier file intact.
    void save(const DailyShareCacheEntry& entry, const DailyShareCacheKey& key) const;

    // The key's entry or nothing; never throws. Undecodable or expired files are deleted.
    std::optional<DailyShareCacheEntry> load(const DailyShareCacheKey& key, TimePoint now) const;

private:
    std::filesystem::path directory_;
};

}  // namespace zentor
