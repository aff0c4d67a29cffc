/*
 * Pins the bid history: what is recorded, how it is queried, and how it is stored and shared.
 * Results of bid changes become entries in time order, and later questions about pending changes
 * and recent raises are answered from the newest entry that counts. BidHistoryStore keeps one JSON
 * file per app id, and BidHistoryRegistry hands out one shared history per id that saves as it
 * records. Tests that touch files work in a temporary directory.
 */
#include "ZentorCore/bids/RecentRaise.h"
#include "ZentorCore/bids/SharedBidHistory.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <thread>

using namespace zentor;

namespace {

// The text must be a valid moment within the clock's range, since the result is dereferenced
// unchecked.
TimePoint historyMoment(const char* iso) { return *parseIsoSeconds(iso); }

// The defaults describe an accepted change in one country; tests override the flags to get failed
// or unknown results.
BidChangeResult historyResult(std::int64_t keywordId, const char* oldAmount, const char* newAmount,
                              std::vector<std::string> countries = {"US"}, bool success = true, bool unknown = false) {
    BidChange change{
        keywordId, "kw", "EXACT", 1, 2, std::move(countries), Money(oldAmount, "USD"), Money(newAmount, "USD"), "r"};
    return BidChangeResult{change, success, std::nullopt, unknown};
}

// changedOn is the first ten characters of the timestamp, so it is the UTC day even in tests that
// use another time zone. The country stays unset.
BidHistoryEntry historyEntry(std::int64_t keywordId, const char* changedAt, const char* oldAmount,
                             const char* newAmount, bool isTest = false) {
    BidHistoryEntry entry;
    entry.keywordId = keywordId;
    entry.oldBid = Money(oldAmount, "USD");
    entry.newBid = Money(newAmount, "USD");
    entry.changedAt = historyMoment(changedAt);
    entry.changedOn = std::string(changedAt).substr(0, 10);
    entry.isTest = isTest;
    return entry;
}

// A file that cannot be opened reads as an empty string.
std::string readHistoryFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(BidHistoryRecord, KeepsAcceptedResultsInTimeOrder) {
    BidHistory history;
    const TimePoint at = historyMoment("2025-03-05T14:07:00Z") + std::chrono::milliseconds(750);
    // Keyword 2 failed and the outcome for 3 is unknown, so only 1 and 4 are kept. Keyword 4
    // covers two countries and becomes a single entry without a country.
    history.record({historyResult(1, "1.00", "1.10"), historyResult(2, "1.00", "1.20", {"US"}, false),
                    historyResult(3, "1.00", "1.30", {"US"}, false, true), historyResult(4, "1", "2", {"US", "GB"})},
                   at, "2025-03-05", false);
    ASSERT_EQ(history.entries.size(), 2u);
    EXPECT_EQ(history.entries[0].country, "US");
    EXPECT_FALSE(history.entries[1].country.has_value());
    EXPECT_EQ(history.entries[0].changedAt, historyMoment("2025-03-05T14:07:00Z"));  // whole seconds

    // Keyword 9 shares its second with the first two entries and must follow them. Keyword 8 is
    // recorded last but lies an hour earlier, so it has to move to the front.
    history.record({historyResult(9, "1.00", "0.90")}, at, "2025-03-05", false);
    history.record({historyResult(8, "1.00", "0.90")}, at - std::chrono::hours(1), "2025-03-05", false);
    ASSERT_EQ(history.entries.size(), 4u);
    EXPECT_EQ(history.entries[0].keywordId, 8);
    EXPECT_EQ(history.entries[3].keywordId, 9);  // same moment: the later record stays after
}

TEST(BidHistoryRecord, ImportsTheOldLogOnce) {
    BidHistory history({historyEntry(1, "2025-03-01T10:00:00Z", "1.00", "1.10")});
    // The first row matches the entry already present by keyword, bid and day, so it is not added
    // again. The second and third are identical and count once. The last two have no readable day
    // and are dropped. That leaves one new entry, for keyword 2.
    const Json logJson = nlohmann::json::parse(R"({"entries":[
        {"keywordId":1,"newBid":{"amount":"1.10","currency":"USD"},"changedOn":"2025-03-01","isTest":false},
        {"keywordId":2,"country":"US","newBid":{"amount":"2.00","currency":"USD"},"changedOn":"2025-02-01","isTest":false},
        {"keywordId":2,"country":"US","newBid":{"amount":"2.00","currency":"USD"},"changedOn":"2025-02-01","isTest":false},
        {"keywordId":3,"newBid":{"amount":"1.00","currency":"USD"},"changedOn":"2024-13","isTest":false},
        {"keywordId":4,"newBid":{"amount":"1.00","currency":"USD"},"changedOn":"","isTest":false}]})");
    const BidChangeLog log = BidChangeLog::fromJson(logJson);
    // The log knows only the day, so the moment is set to noon in this zone. Berlin is one hour
    // ahead of UTC in February, which gives 11:00Z.
    const ZonedCalendar berlin{"Europe/Berlin"};
    history.importLegacy(log, berlin);
    // Importing the same log again must add nothing.
    history.importLegacy(log, berlin);
    ASSERT_EQ(history.entries.size(), 2u);
    EXPECT_EQ(history.entries[0].keywordId, 2);
    EXPECT_EQ(history.entries[0].changedAt, historyMoment("2025-02-01T11:00:00Z"));  // noon in Berlin
    // The log has no old bid, so the entry can be called neither a raise nor a cut.
    EXPECT_FALSE(history.entries[0].oldBid.has_value());
    EXPECT_EQ(history.entries[0].direction(), BidDirection::set);
}

TEST(BidHistoryQueries, PendingLatestAndPrune) {
    BidHistory history({historyEntry(1, "2025-03-10T10:00:00Z", "1.00", "1.10"),
                        historyEntry(1, "2025-03-09T12:00:00Z", "1.10", "1.20")});
    // entries[0] is still the newer change, as listed above. The lower-case "us" checks that
    // countries match regardless of case. The sort then puts the entries in time order before they
    // are queried.
    history.entries[0].country = "us";
    std::stable_sort(history.entries.begin(), history.entries.end(),
                     [](const auto& a, const auto& b) { return a.changedAt < b.changedAt; });
    // newest is 2025-03-10 (US)
    ASSERT_TRUE(history.pending(1, std::string("US"), "2025-03-09").has_value());
    // An entry is pending when its day is later than the given one: 10 March is after the 9th but
    // not after the 10th.
    EXPECT_FALSE(history.pending(1, std::string("US"), "2025-03-10").has_value());
    // The US entry does not apply to GB, but the older one has no country and matches any, so it
    // is returned.
    EXPECT_EQ(history.latest(1, std::string("GB"))->changedOn, "2025-03-09");
    EXPECT_EQ(history.changes(1, std::nullopt).size(), 2u);

    // An older pending entry behind a newer one that is not pending is never returned.
    BidHistory older(
        {historyEntry(5, "2025-03-10T10:00:00Z", "1", "2"), historyEntry(5, "2025-03-11T10:00:00Z", "2", "3")});
    EXPECT_FALSE(older.pending(5, "2025-03-11").has_value());
    EXPECT_TRUE(older.pending(5, "2025-03-10").has_value());

    // From 1 January to 1 April 2025 is exactly 90 days, so that day is kept, while 31 December is
    // 91 days back and goes.
    BidHistory old(
        {historyEntry(1, "2024-12-31T10:00:00Z", "1", "2"), historyEntry(2, "2025-01-01T10:00:00Z", "1", "2")});
    old.entries.push_back(historyEntry(3, "2025-01-01T10:00:00Z", "1", "2"));
    // An entry whose day cannot be read is kept by pruning.
    old.entries.back().changedOn = "someday";
    BidHistory unchanged = old;
    // Without a readable current day no age can be computed, so nothing may be removed.
    unchanged.prune("not a day");
    EXPECT_EQ(unchanged, old);
    old.prune("2025-04-01");
    ASSERT_EQ(old.entries.size(), 2u);
    EXPECT_EQ(old.entries[0].keywordId, 2);
}

TEST(BidHistoryQueries, RecentRaiseByCalendarDays) {
    const ZonedCalendar tokyo{"Asia/Tokyo"};                      // UTC+9
    const TimePoint now = historyMoment("2025-03-10T15:30:00Z");  // 00:30 on 11 March in Tokyo
    // 23:59 on 5 March in Tokyo: six calendar days ago there, though 5 days and 31 minutes elapsed.
    BidHistory sixDays({historyEntry(1, "2025-03-05T14:59:00Z", "1.00", "1.10")});
    // The raise counts while fewer than 7 calendar days have passed: 6 is inside the window, 7 is
    // outside.
    EXPECT_TRUE(sixDays.recentRaise(1, now, tokyo, 7).has_value());
    // 00:00 on 4 March in Tokyo: seven calendar days ago.
    BidHistory sevenDays({historyEntry(1, "2025-03-03T15:00:00Z", "1.00", "1.10")});
    EXPECT_FALSE(sevenDays.recentRaise(1, now, tokyo, 7).has_value());

    // Only the latest change decides: the raise is within the window, but the cut after it means
    // there is no recent raise to wait for.
    BidHistory raisedThenLowered({historyEntry(1, "2025-03-09T10:00:00Z", "1.00", "1.10"),
                                  historyEntry(1, "2025-03-10T10:00:00Z", "1.10", "1.00")});
    EXPECT_FALSE(raisedThenLowered.recentRaise(1, now, tokyo, 7).has_value());

    // Both changes are raises for the US. Keyword 1 has an entry without a country from six days
    // ago, which also covers the US, so it is skipped; keyword 2 has no history and is kept.
    const std::vector<BidChange> changes = {historyResult(1, "1", "2").change, historyResult(2, "1", "2").change};
    const auto split = RecentRaise::split(changes, sixDays, now, tokyo, 7);
    ASSERT_EQ(split.kept.size(), 1u);
    EXPECT_EQ(split.kept[0].keywordId, 2);
    ASSERT_EQ(split.skipped.size(), 1u);
    EXPECT_EQ(split.skipped[0].keywordId, 1);
}

TEST(BidHistoryQueries, NotAppliedEntriesNeitherSkipARaiseNorCount) {
    BidHistory history;
    const TimePoint at = historyMoment("2025-03-10T10:00:00Z");
    // The map gives the check result per keyword id. Both raises are otherwise equal, so any
    // difference below comes from the verification alone.
    history.record({historyResult(1, "1.00", "1.10"), historyResult(2, "1.00", "1.10")}, at, "2025-03-10", false,
                   {{1, EntryVerification::different}, {2, EntryVerification::verified}});
    const ZonedCalendar utc{"UTC"};
    EXPECT_FALSE(history.recentRaise(1, at, utc, 7).has_value());
    EXPECT_FALSE(history.latest(1, std::nullopt).has_value());
    // 10 March is after 1 March, so without the failed verification this entry would be pending.
    EXPECT_FALSE(history.pending(1, "2025-03-01").has_value());
    EXPECT_EQ(history.changes(1, std::nullopt).size(), 1u);  // still listed
    EXPECT_TRUE(history.recentRaise(2, at, utc, 7).has_value());
    // The result is written to the JSON, so it can still rule the entry out after a reload.
    EXPECT_EQ(history.entries[0].toJson().at("verification"), "different");
}

TEST(BidHistoryQueries, AppleStampsGoToTheNewestRealEntry) {
    // The third entry is the newest but a test, so the stamp belongs to the second.
    BidHistory history({historyEntry(1, "2025-03-01T10:00:00Z", "1", "2"),
                        historyEntry(1, "2025-03-02T10:00:00Z", "2", "3"),
                        historyEntry(1, "2025-03-03T10:00:00Z", "3", "4", true)});
    // Keyword 2 has no entry, and its stamp is ignored without creating one. The next call shows
    // that an entry which already has a stamp keeps it: "stamp-a" is not replaced by "stamp-c".
    history.noteAppleStamps({{1, "stamp-a"}, {2, "stamp-b"}}, {1, 2});
    history.noteAppleStamps({{1, "stamp-c"}}, {1});
    EXPECT_FALSE(history.entries[0].appleStamp.has_value());
    EXPECT_EQ(history.entries[1].appleStamp, "stamp-a");
    EXPECT_FALSE(history.entries[2].appleStamp.has_value());
}

TEST(BidHistoryStoreFiles, WritesSortedKeysWithoutTestEntriesAndReadsBack) {
    TempDir dir;
    BidHistoryStore store(dir.path());
    BidHistory history({historyEntry(1, "2025-03-05T14:07:00Z", "1.00", "1.10"),
                        historyEntry(2, "2025-03-05T15:00:00Z", "1.00", "1.10", true)});
    store.save(history, "123");
    const std::string text = readHistoryFile(dir.path() / "123.json");
    // The position of the two keys shows the sorted order. Further down, unset fields must be left
    // out rather than written as null, and the test entry for keyword 2 must not appear.
    EXPECT_LT(text.find("\"entries\""), text.find("\"version\""));
    EXPECT_NE(text.find("\"changedAt\": \"2025-03-05T14:07:00Z\""), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    EXPECT_EQ(text.find("\"text\""), std::string::npos);
    EXPECT_EQ(text.find("\"keywordId\": 2"), std::string::npos);

    const BidHistoryLoad loaded = store.load("123");
    // Compared with persisted() and not with history itself, because saving drops the test entry.
    EXPECT_EQ(loaded.history, history.persisted());
    EXPECT_FALSE(loaded.warning.has_value());

    // The id becomes part of a file name, so one with a path in it must not reach another
    // directory. Saving throws, while loading just gives an empty history.
    EXPECT_THROW(store.save(history, "../123"), BidHistoryError);
    EXPECT_TRUE(store.load("../123").history.entries.empty());
}

TEST(BidHistoryStoreFiles, CreatedKeywordsAreKeptReadBackAndPrunedLikeEntries) {
    TempDir dir;
    BidHistoryStore store(dir.path());
    BidHistory history({historyEntry(1, "2025-03-05T14:07:00Z", "1.00", "1.10")});
    const std::string withoutCreated = history.toJson().dump();
    EXPECT_EQ(withoutCreated.find("created"), std::string::npos) << "older files keep their shape";

    history.noteCreated({{7, "2025-01-02T09:00:00.000"}}, "2025-01-02");
    // Keyword 7 is noted a second time with a later stamp, while 8 is new; both end up in the same
    // map.
    history.noteCreated({{8, "2025-03-05T14:00:00.000"}, {7, "2025-01-03T09:00:00.000"}}, "2025-03-05");
    EXPECT_EQ(history.createdStamp(7), "2025-01-03T09:00:00.000") << "noted again, the later stamp counts";
    EXPECT_EQ(history.createdStamp(8), "2025-03-05T14:00:00.000");
    EXPECT_FALSE(history.createdStamp(1).has_value());

    store.save(history, "123");
    EXPECT_NE(readHistoryFile(dir.path() / "123.json").find("\"created\""), std::string::npos);
    EXPECT_EQ(store.load("123").history, history);

    // Only the day is moved back, to 109 days before the prune date. The stamp itself, 3 January,
    // is 76 days old and would have stayed, so pruning must go by createdOn. Keyword 8 is 15 days
    // old and remains.
    history.created.at(7).createdOn = "2024-12-01";
    history.prune("2025-03-20");
    EXPECT_FALSE(history.createdStamp(7).has_value()) << "more than 90 days old";
    EXPECT_TRUE(history.createdStamp(8).has_value());
}

TEST(BidHistoryIsoSeconds, ReadsOnlyDatesTheClockCanHold) {
    // The nanosecond clock spans 1677-09-21T00:12:43.145Z to 2262-04-11T23:47:16.854Z.
    for (const char* text : {"2025-03-05T14:07:00Z", "1677-09-21T00:12:44Z", "2262-04-11T23:47:16Z"}) {
        // These are an ordinary date and the first and last whole seconds that fit; each must
        // format back to the same text.
        const auto moment = parseIsoSeconds(text);
        ASSERT_TRUE(moment.has_value()) << text;
        EXPECT_EQ(isoSeconds(*moment), text);
    }
    // The first two are one second beyond the edges: 00:12:43 is before 43.145, and 23:47:17 is
    // after 16.854. They and the far years must be refused, because converting them would overflow
    // the clock.
    for (const char* text : {"1677-09-21T00:12:43Z", "2262-04-11T23:47:17Z", "1013-03-05T14:07:00Z",
                             "2300-01-01T00:00:00Z", "0000-01-01T00:00:00Z", "9999-12-31T23:59:59Z"}) {
        EXPECT_FALSE(parseIsoSeconds(text).has_value()) << text;
    }
}

TEST(BidHistoryStoreFiles, UnreadableFileIsMovedAsideWithAWarning) {
    TempDir dir;
    BidHistoryStore store(dir.path());
    // A missing file is the normal start for a new app, so it gives an empty history and no
    // warning.
    const BidHistoryLoad missing = store.load("7");
    EXPECT_FALSE(missing.warning.has_value());
    EXPECT_EQ(missing.history, BidHistory());

    // Years the clock cannot hold would read back as other dates, which the next save writes.
    const auto withChangedAt = [](const char* changedAt) {
        // Everything except changedAt is valid, so the date alone decides whether the file can be
        // read.
        return std::string(R"({"version":1,"entries":[{"keywordId":1,"newBid":{"amount":"1.10","currency":"USD"},)") +
               R"("changedAt":")" + changedAt + R"(","changedOn":"2025-03-05","isTest":false}]})";
    };
    const std::string year1013 = withChangedAt("1013-03-05T14:07:00Z"),
                      year2300 = withChangedAt("2300-03-05T14:07:00Z");
    writeFileAtomically(dir.path() / "7.json", withChangedAt("2025-03-05T14:07:00Z"));
    ASSERT_EQ(store.load("7").history.entries.size(), 1u);  // the fixture reads with a date in range

    // Covers an empty file, valid JSON whose entry lacks required fields, and dates beyond either
    // end of the clock's range.
    for (const std::string& contents :
         {std::string(), std::string(R"({"version":1,"entries":[{"keywordId":1}]})"), year1013, year2300}) {
        SCOPED_TRACE(contents);
        writeFileAtomically(dir.path() / "7.json", contents);
        const BidHistoryLoad loaded = store.load("7");
        EXPECT_EQ(loaded.history, BidHistory());
        ASSERT_TRUE(loaded.warning.has_value());
        EXPECT_NE(loaded.warning->find("It was kept as 7.json.unreadable-"), std::string::npos);
        // The file must be gone from its old name, or the next save would overwrite what could not
        // be read.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "7.json"));
        // Exactly one copy must exist with its contents unchanged. It is removed again so that the
        // next round counts only its own copy.
        std::size_t kept = 0;
        for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
            if (file.path().filename().string().starts_with("7.json.unreadable-")) {
                EXPECT_EQ(readHistoryFile(file.path()), contents);
                std::filesystem::remove(file.path());
                ++kept;
            }
        }
        EXPECT_EQ(kept, 1u);
    }
}

TEST(SharedBidHistoryRegistry, OneHistoryPerAppSavedFromAnyThread) {
    TempDir dir;
    BidHistoryRegistry registry{BidHistoryStore(dir.path())};
    // Asking twice for the same id must give the same object; with two objects, each save could
    // overwrite the changes of the other.
    auto first = registry.history("42");
    auto second = registry.history("42");
    EXPECT_EQ(first, second);
    EXPECT_NE(registry.history("43"), first);

    // Listeners are told on the recording thread, here two at once.
    std::atomic<int> notified = 0;
    // The counter must be atomic, as both threads may run the listener at the same moment. It is
    // captured by reference and outlives the threads, which are joined below.
    first->addListener([&](const BidHistory&) { ++notified; });
    const TimePoint at = historyMoment("2025-03-05T14:07:00Z");
    std::thread a([&] { first->record({historyResult(1, "1", "2")}, at, "2025-03-05", false); });
    std::thread b([&] { second->record({historyResult(2, "1", "2")}, at, "2025-03-05", false); });
    // Both threads must be finished before the counter and the file are read.
    a.join();
    b.join();
    EXPECT_EQ(notified, 2);

    // A new store reads the file itself, so this checks the disk and not the registry's memory.
    // Nothing here calls save, so recording must have done it, and two entries show that neither
    // thread's write lost the other's change.
    const BidHistory onDisk = BidHistoryStore(dir.path()).load("42").history;
    ASSERT_EQ(onDisk.entries.size(), 2u);
    EXPECT_EQ(onDisk, first->snapshot());
}
