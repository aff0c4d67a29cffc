#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <chrono>
#include <filesystem>
#include <memory>

class QThreadPool;

namespace zentor {

class DrillLoader;
class NameMask;
class NotesModel;
class RankCheckService;
class SharedBidHistory;
class UserDefaults;

// Everything a session reaches outside itself; the root model hands on its own.
struct SessionDependencies {
    std::shared_ptr<RankCheckService> service;
    // "detail.mode", "rank.source", the ranking settings and the legacy bid log.
    std::shared_ptr<UserDefaults> defaults;
    Clock clock = systemClock();
    // Cache files, snapshots, history writes and the network run here. Kept alive by the
    // caller longer than the session.
    QThreadPool* pool = nullptr;
    NameMask* mask = nullptr;
    // The row notes the screens show; null: none.
    NotesModel* notes = nullptr;
    // The rank and daily caches.
    std::filesystem::path cacheDirectory;
    // The rank snapshots behind the trends.
    std::filesystem::path rankHistoryDirectory;
    // The app's one bid history, shared with every other session of the app.
    std::shared_ptr<SharedBidHistory> bidHistory;
    // The user's calendar, for the legacy import and the report end without a result.
    ZonedCalendar calendar = ZonedCalendar::current();
    // How long a status note stays.
    std::chrono::milliseconds noteDuration{4000};
    // What the campaigns area loads from; null: Apple through the session's client.
    std::shared_ptr<DrillLoader> campaignsLoader;
};

}  // namespace zentor
