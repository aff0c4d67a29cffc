#include "ZentorCore/bids/BidHistoryStore.h"
#include "ZentorCore/platform/CacheFolder.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "ZentorCore/rank/RankHistory.h"
#include "ZentorCore/revenuecat/RevenueCatKeywordCache.h"
#include "ZentorCore/support/RowNotes.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace zentor {
namespace {

namespace fs = std::filesystem;

unsigned modeBits(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Every store the application keeps the user's data in, each saving into a folder of its own
// that does not exist yet, as on a first start.
TEST(UserFileModes, EveryStoreWritesFilesOnlyTheUserCanReadInFoldersOnlyTheUserCanOpen) {
    TempDir home;
    const mode_t previous = ::umask(022);
    NotesFile notes;
    notes.set("call back", NoteKey{1, "2", NoteKind::keyword, 3}, std::chrono::system_clock::now());
    notes.save(home / "notes/app/notes.json");
    BidHistoryStore(home / "bids/app/bid-history").save(BidHistory(), "123");
    RankHistoryStore(home / "ranks/app/history")
        .save(RankSnapshot("123", "2025-03-05", std::vector<RankSnapshot::Entry>{}));
    CacheFolder::save(home / "cache/app/rank", "rank-1.json", Json::object());
    RevenueCatKeywordCache{home / "rc/app/cache"}.save({}, {}, "1", "2025-03-01", "2025-03-31", "Camp",
                                                       std::chrono::system_clock::now());
    {
        JsonFileDefaults defaults(home / "config/app/defaults.json");
        defaults.set("zentorLook", "bold");
        ASSERT_TRUE(defaults.flush());
    }
    ::umask(previous);

    std::size_t files = 0;
    for (auto it = fs::recursive_directory_iterator(home.path()); it != fs::recursive_directory_iterator(); ++it) {
        const bool folder = it->is_directory();
        files += folder ? 0 : 1;
        EXPECT_EQ(modeBits(it->path()), folder ? 0700u : 0600u) << it->path();
    }
    EXPECT_EQ(files, 6u);
}

}  // namespace
}  // namespace zentor
