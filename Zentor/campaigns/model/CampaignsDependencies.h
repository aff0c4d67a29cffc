#pragma once

#include "ZentorCore/drill/DrillCache.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QThreadPool;

namespace zentor {

class DrillLoader;
class NameMask;
class RevenueCatConnection;
class UserDefaults;

// What the campaigns model of one app reaches outside itself; its session hands on its own.
struct CampaignsDependencies {
    // The range and column preferences; in memory when null.
    std::shared_ptr<UserDefaults> defaults;
    // Hide Names; null: names always show.
    NameMask* mask = nullptr;
    // The App Store app id and the ad account of the drill-downs.
    std::string adamId;
    std::optional<std::int64_t> adAccountId;
    // Where the drill-down comes from; null: nothing loads.
    std::shared_ptr<DrillLoader> loader;
    // Cache reads run here; without one the model uses a pool of its own.
    QThreadPool* pool = nullptr;
    // The folder of the drill cache.
    std::filesystem::path cacheDirectory;
    // Reads one entry of that cache, on a worker thread; null: the cache's own read.
    std::function<std::optional<DrillCacheEntry>(const DrillCache& cache, const DrillCacheKey& key, TimePoint now)>
        readCache;
    Clock clock = systemClock();
    ZonedCalendar calendar = ZonedCalendar::current();
    // Loaded children are published at most this often.
    std::chrono::milliseconds flushDelay{400};
    // How long the refresh note stays.
    std::chrono::milliseconds noteDelay{4000};
    // The RevenueCat connection; null: never connected.
    std::shared_ptr<RevenueCatConnection> revenueCat;
    // The app's bundle identifier (`done` on the main thread, nothing when none is known) and
    // its name as stored, never masked: RevenueCat apps are matched by both.
    std::function<void(std::function<void(const std::optional<std::string>&)> done)> bundleId;
    std::function<std::string()> appName;
};

}  // namespace zentor
