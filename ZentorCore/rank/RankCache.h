#pragma once

#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/rank/RankModel.h"
#include "ZentorCore/rank/ZentorService.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One finished rank check per account, app, period, days, ad slot, paused scope and rules.
struct RankCacheKey {
    std::optional<std::int64_t> adAccountId;
    std::string adamId;
    ImpressionShareGranularity granularity = ImpressionShareGranularity::weekly;
    std::int64_t days = 7;
    ImpressionShareReportType slot = ImpressionShareReportType::firstSlot;
    bool includePaused = false;
    RankRules rules;

    // "t<target>p<popularity>s<threshold × 1000, halves away from zero>i<impressions>", e.g.
    // t1p1s500i0. A threshold without an integer reading (not finite, out of range) gives "snan".
    std::string rulesTag() const;

    // "rank-<account or none>-<app id letters and numbers>-<period>-<days>-<slot>-<paused or
    // running>-<rules tag>.json".
    std::string fileName() const;

    friend bool operator==(const RankCacheKey&, const RankCacheKey&) = default;
};

struct RankCacheEntry {
    TimePoint savedAt;
    TimePoint rangeStart;
    TimePoint rangeEnd;
    std::vector<KeywordRankStatus> statuses;
    std::vector<std::string> warnings;
    std::optional<std::string> appName;
    std::optional<std::vector<std::int64_t>> pausedCampaignIds;

    RankCacheEntry() = default;
    RankCacheEntry(TimePoint savedAt, const CheckResult& result);

    // The check rebuilt from the entry.
    CheckResult result() const;

    // Keys are the field names; appName and pausedCampaignIds left out when absent; dates are
    // seconds since 2001-01-01 UTC.
    Json toJson() const;
    // The file text of the entry of `result` saved at `savedAt`: the text of that entry's
    // toJson(), made without copying the statuses or holding a document of all of them (a
    // large check's document takes several times the check's own memory).
    static std::string fileText(TimePoint savedAt, const CheckResult& result);
    static RankCacheEntry fromJson(const Json& json);
};

// Finished rank checks in the cache folder; entries more than 30 days old are dropped on load.
class RankCache {
public:
    explicit RankCache(std::filesystem::path directory) : directory_(std::move(directory)) {}

    const std::filesystem::path& directory() const { return directory_; }

    // Writes atomically; throws FileError, leaving the key's earlier file intact.
    void save(const RankCacheEntry& entry, const RankCacheKey& key) const;
    // The same for the entry of `result` saved at `savedAt`, made as the file is written.
    void save(TimePoint savedAt, const CheckResult& result, const RankCacheKey& key) const;

    // The key's entry or nothing; never throws. Undecodable or expired files are deleted.
    std::optional<RankCacheEntry> load(const RankCacheKey& key, TimePoint now) const;

private:
    std::filesystem::path directory_;
};

}  // namespace zentor
