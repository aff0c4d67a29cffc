#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One campaign's RevenueCat keyword rows kept on disk for 30 days, so that opening the
// campaign again for the same app and range asks RevenueCat nothing. One file per app and
// range ("rckw2-<app id>-<start>_<end>.json"), one entry per campaign inside it. Every file
// error is silent: a file that cannot be read or decoded is a miss, and so is an entry with a
// member missing or mistyped, which costs the file's other entries nothing.
struct RevenueCatKeywordCache {
    std::filesystem::path directory;

    struct Loaded {
        std::map<RevenueCatKeywordKey, AttributedMetrics> rows;  // every key's campaign is the one asked for
        std::vector<std::string> split;                          // the ad groups read one by one
    };

    std::optional<Loaded> load(const std::string& adamId, const std::string& start, const std::string& end,
                               const std::string& campaign, TimePoint now) const;
    // Stores the campaign's rows beside the other campaigns' fresh entries, then prunes.
    void save(const std::map<RevenueCatKeywordKey, AttributedMetrics>& rows, const std::vector<std::string>& split,
              const std::string& adamId, const std::string& start, const std::string& end, const std::string& campaign,
              TimePoint now) const;
    // Deletes the "rckw…" files not modified for 30 days; nothing else in the folder.
    void prune(TimePoint now) const;

    static std::string fileName(const std::string& adamId, const std::string& start, const std::string& end);
};

}  // namespace zentor
