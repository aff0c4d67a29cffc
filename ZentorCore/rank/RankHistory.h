#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The ranks of one app on one day, kept after every successful check to show trends.
struct RankSnapshot {
    struct Entry {
        std::int64_t keywordId = 0;
        std::string text;
        std::optional<std::string> country;
        std::optional<std::int64_t> rank;
        std::optional<double> lowShare;
        std::optional<double> highShare;

        friend bool operator==(const Entry&, const Entry&) = default;
        Json toJson() const;
        static Entry fromJson(const Json& json);
    };

    std::string appId;
    std::string date;  // day text of the check's UTC day
    std::vector<Entry> entries;

    RankSnapshot() = default;
    RankSnapshot(std::string appId, std::string date, std::vector<Entry> entries)
        : appId(std::move(appId)), date(std::move(date)), entries(std::move(entries)) {}
    // One entry per status, in the statuses' order.
    RankSnapshot(std::string appId, std::string date, const std::vector<KeywordRankStatus>& statuses);

    friend bool operator==(const RankSnapshot&, const RankSnapshot&) = default;
    Json toJson() const;
    static RankSnapshot fromJson(const Json& json);
};

// A keyword's rank today against the newest earlier snapshot.
struct RankTrend {
    std::optional<std::int64_t> current;
    std::optional<std::int64_t> previous;

    // previous - current when both are there: positive means the app moved up.
    std::optional<std::int64_t> change() const;

    friend bool operator==(const RankTrend&, const RankTrend&) = default;
};

// A snapshot whose app id or day would not make a safe file name; nothing was written.
class RankHistoryError : public Error {
public:
    using Error::Error;
};

// One pretty-printed JSON file per app and day, "<appId>_<date>.json", in the history folder.
// Reading never fails and deletes nothing; a file that would be replaced but cannot be read
// is moved aside first.
class RankHistoryStore {
public:
    RankHistoryStore() : directory_(defaultDirectory()) {}
    explicit RankHistoryStore(std::filesystem::path directory) : directory_(std::move(directory)) {}

    // Application Support for the bundle identifier, then "history".
    static std::filesystem::path defaultDirectory();

    const std::filesystem::path& directory() const { return directory_; }

    // Writes the snapshot atomically and returns its file. The app id must be made of ASCII
    // digits and the date of digits and hyphens (they form the file name): anything else
    // throws RankHistoryError and writes nothing. Throws FileError when the file cannot be
    // written.
    std::filesystem::path save(const RankSnapshot& snapshot) const;

    // Every readable snapshot of the app, oldest day first.
    std::vector<RankSnapshot> snapshots(const std::string& appId) const;

    // Each status's trend under its row id, against the newest snapshot dated before `today`.
    std::map<std::string, RankTrend> trends(const std::string& appId, const std::vector<KeywordRankStatus>& statuses,
                                            const std::string& today) const;

    // The trend of one keyword and country (two absent countries match).
    RankTrend trend(const std::string& appId, std::int64_t keywordId, const std::optional<std::string>& country,
                    std::optional<std::int64_t> current, const std::string& today) const;

private:
    std::optional<RankSnapshot> baseSnapshot(const std::string& appId, const std::string& today) const;

    std::filesystem::path directory_;
};

// Whether statuses of paused campaigns are fetched, shown and restored from the cache.
namespace RankScope {

bool fetchIncludesPaused(bool toggle, bool keywordScreensWantPaused);

// Drops statuses of paused campaigns only when the data include them, the user does not,
// and the paused campaigns are known and not empty. Order is kept.
std::vector<KeywordRankStatus> visible(const std::vector<KeywordRankStatus>& statuses,
                                       const std::optional<std::vector<std::int64_t>>& pausedCampaignIds,
                                       bool dataIncludesPaused, bool includePaused);

// False only for data fetched with paused campaigns that do not name them.
bool cacheUsable(bool dataIncludesPaused, const std::optional<std::vector<std::int64_t>>& pausedCampaignIds);

}  // namespace RankScope

}  // namespace zentor
