/*
 * Pins the texts that turn a keyword's bid history into a short note: how long ago, in which
 * direction, and with what help text. The helpers build history entries for one keyword around a
 * fixed clock, and noteFor passes them to BidHistoryText::note with Apple's modification stamp.
 * That stamp decides the outcome: when it belongs to a recorded change or creation, the own change
 * is described, and when it does not, the note reports an outside edit. The clock, calendar and
 * money formatter are all passed in, so the expected strings do not depend on the machine running
 * the tests.
 */
#include "ZentorCore/bids/BidHistoryText.h"

#include <gtest/gtest.h>

using namespace zentor;
using namespace std::chrono_literals;

namespace {

const ZonedCalendar noteCalendar{"Europe/Berlin"};  // UTC+1 in March

// It is noon in Berlin, so steps of whole days or a few hours back from here stay clear of
// midnight. The parse result is dereferenced unchecked, so the literal must remain readable.
TimePoint noteNow() { return *parseIsoSeconds("2025-03-20T11:00:00Z"); }

// Puts the amount text through unchanged and ignores the currency, so "1.00" is expected as
// "$1.00" with no locale involved.
std::string noteMoney(const Money& money) { return "$" + money.amount; }

// A null oldAmount leaves oldBid empty, which stands for a first bid rather than a change;
// newAmount has no such check and must be given. changedOn is derived from changedAt in the same
// calendar the notes use, so the moment and the day cannot disagree.
BidHistoryEntry noteEntry(TimePoint changedAt, const char* oldAmount, const char* newAmount, bool isTest = false) {
    BidHistoryEntry entry;
    entry.keywordId = 1;
    if (oldAmount) entry.oldBid = Money(oldAmount, "USD");
    entry.newBid = Money(newAmount, "USD");
    entry.changedAt = changedAt;
    entry.changedOn = BidHistory::dayString(changedAt, noteCalendar);
    entry.isTest = isTest;
    return entry;
}

// Asks about keyword 1, the id noteEntry writes, so any other id in a history would give no match.
// The creation time stays empty here; the test that needs one calls BidHistoryText::note itself.
std::optional<BidNote> noteFor(const BidHistory& history, std::optional<std::string> modifiedAt = std::nullopt) {
    return BidHistoryText::note(history, 1, modifiedAt, std::nullopt, noteNow(), noteCalendar, noteMoney);
}

}  // namespace

TEST(BidHistoryTextAgo, DaysAndWeeks) {
    const TimePoint now = noteNow();
    EXPECT_EQ(BidHistoryText::ago(now, now, noteCalendar), "today");
    EXPECT_EQ(BidHistoryText::ago(now - 24h, now, noteCalendar), "yesterday");
    EXPECT_EQ(BidHistoryText::ago(now - 24h * 13, now, noteCalendar), "13 days ago");
    // The wording switches from a count to a date at 14 days: 20 March minus 14 is 6 March, while
    // 13 days is still counted.
    EXPECT_EQ(BidHistoryText::ago(now - 24h * 14, now, noteCalendar), "on 6 Mar");
    // The overload for day texts falls back to quoting a text it cannot read as a day.
    EXPECT_EQ(BidHistoryText::ago(std::string("someday"), now, noteCalendar), "on someday");
    // A moment in the future is shown as today rather than as a negative count.
    EXPECT_EQ(BidHistoryText::shortAgo(now + 24h, now, noteCalendar), "today");
    EXPECT_EQ(BidHistoryText::shortAgo(now - 24h * 13, now, noteCalendar), "13d");
    // The short form switches at the same 14 days but counts weeks: 14 / 7 gives 2w and 21 / 7
    // gives 3w.
    EXPECT_EQ(BidHistoryText::shortAgo(now - 24h * 14, now, noteCalendar), "2w");
    EXPECT_EQ(BidHistoryText::shortAgo(now - 24h * 21, now, noteCalendar), "3w");
    EXPECT_EQ(BidHistoryText::skipToggleLabel(7), "Skip keywords raised in the last 7 days");
    EXPECT_EQ(BidHistoryText::skippedSummary(1, 7), "1 keyword skipped: raised in the last 7 days");
    EXPECT_EQ(BidHistoryText::recentRaiseNote(noteEntry(noteNow() - 48h, "1", "2"), noteNow(), noteCalendar),
              "Raised 2 days ago, results may not be in yet");
}

TEST(BidHistoryTextNote, OwnChanges) {
    EXPECT_FALSE(noteFor(BidHistory()).has_value());
    // An entry whose old and new bids are equal is not a change, so it yields no note.
    EXPECT_FALSE(noteFor(BidHistory({noteEntry(noteNow(), "1.00", "1.00")})).has_value());

    const auto today = noteFor(BidHistory({noteEntry(noteNow() - 1h, "1.00", "1.20")}));
    ASSERT_TRUE(today.has_value());
    EXPECT_EQ(today->kind, BidNote::Kind::raised);
    EXPECT_EQ(today->line, "↑ from $1.00 · today");
    EXPECT_EQ(today->shortText, "↑ today");
    EXPECT_EQ(today->help, "Bid changes made in Vantiro:\n20 Mar, 11:00   $1.00 → $1.20");  // 10:00 UTC in Berlin

    const auto old = noteFor(BidHistory({noteEntry(noteNow() - 24h * 14, "1.00", "1.20")}));
    EXPECT_EQ(old->shortText, "↑ 2w");
    EXPECT_EQ(old->line, "↑ from $1.00 · on 6 Mar");

    // The direction comes from comparing the amounts, 1.00 being below 1.20. The test flag does
    // not alter that; it only adds a suffix to the line and a longer one to the help.
    const auto test = noteFor(BidHistory({noteEntry(noteNow() - 1h, "1.20", "1.00", true)}));
    EXPECT_EQ(test->kind, BidNote::Kind::lowered);
    EXPECT_EQ(test->line, "↓ from $1.20 · today (test)");
    EXPECT_TRUE(test->isTest);
    EXPECT_TRUE(test->help.ends_with("  (test, not sent to Apple Ads)"));

    // Without an old bid there is nothing to compare, so the text says "set" and shows no arrow.
    const auto set = noteFor(BidHistory({noteEntry(noteNow() - 1h, nullptr, "0.90")}));
    EXPECT_EQ(set->line, "set to $0.90 · today");
    EXPECT_EQ(set->shortText, "set today");
}

TEST(BidHistoryTextNote, ChangeListShowsFiveAndCountsTheRest) {
    std::vector<BidHistoryEntry> entries;
    // Runs from 7 hours ago to 1 hour ago, so the entries go in oldest first and the newest is
    // last.
    for (int i = 7; i >= 1; --i) entries.push_back(noteEntry(noteNow() - 1h * i, "1.00", "1.10"));
    const auto result = noteFor(BidHistory(entries));
    ASSERT_TRUE(result.has_value());
    const std::string& help = result->help;
    // The heading, five changes and the closing line make seven lines and so six breaks; 7 entries
    // minus the 5 shown leaves the 2 that are counted.
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 6);
    EXPECT_TRUE(help.ends_with("\n…and 2 older"));
}

TEST(BidHistoryTextNote, OutsideEditsAndUnconfirmedChanges) {
    const TimePoint changed = noteNow() - 24h * 3;
    const BidHistory testChange({noteEntry(changed, "1.00", "1.20", true)});
    // The entry carries no Apple stamp, so the times are compared with some leeway: an edit
    // reported one hour after the change still counts as the own change, one reported 48 hours
    // after it does not.
    EXPECT_EQ(noteFor(testChange, isoSeconds(changed + 1h))->kind, BidNote::Kind::raised);
    const auto edited = noteFor(testChange, isoSeconds(changed + 48h));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->kind, BidNote::Kind::external);
    // The age is that of Apple's edit, not of the own change: 17 March plus 48 hours is 19 March,
    // one day before the test's clock.
    EXPECT_EQ(edited->line, "Apple Ads edit · yesterday");
    EXPECT_EQ(edited->shortText, "edit 1d");
    EXPECT_TRUE(edited->help.starts_with("Apple Ads reports this keyword was last edited on 19 Mar, outside Vantiro"));
    // The own changes are still listed below the outside edit, after a blank line.
    EXPECT_NE(edited->help.find("\n\nBid changes made in Vantiro:\n"), std::string::npos);

    // A change Apple shows differently is listed, but shows no "↑ from" and is not a recent raise.
    BidHistory refused;
    BidChange change{1, "kw", "EXACT", 1, 2, {}, Money("1.00", "USD"), Money("1.20", "USD"), "r"};
    // The change was accepted when sent, but the map keyed by keyword id says the bid read back
    // differs, and that verdict outweighs the success flag.
    refused.record({BidChangeResult{change, true, std::nullopt, false}}, noteNow() - 1h, "2025-03-20", false,
                   {{1, EntryVerification::different}});
    EXPECT_FALSE(noteFor(refused).has_value());
    // One hour ago is well inside the 7 days, so only the failed verification keeps this from
    // counting as a raise.
    EXPECT_FALSE(refused.recentRaise(1, noteNow(), noteCalendar, 7).has_value());
    // The stamp is the very moment the change was recorded, yet a note appears, because a change
    // that was not applied cannot account for the modification.
    const auto external = noteFor(refused, std::string("2025-03-20T10:00:00Z"));
    ASSERT_TRUE(external.has_value());
    EXPECT_TRUE(external->help.ends_with("$1.00 → $1.20  (not applied: Apple Ads shows another bid)"));
}

TEST(BidHistoryTextNote, TheKeywordsNewestEntryDecidesWhateverItsCountry) {
    // One bid serves every country of the campaign: a raise made through the FR row is the
    // keyword's last own change for its CA row too, and Apple's stamp after it is no outside edit.
    const std::string stamp = "2025-03-20T10:00:01.000";
    BidHistoryEntry older = noteEntry(noteNow() - 24h * 5, "0.80", "1.00");
    older.country = "CA";
    BidHistoryEntry raised = noteEntry(noteNow() - 1h, "1.00", "1.20");
    raised.country = "FR";
    raised.appleStamp = stamp;
    const auto result = noteFor(BidHistory({older, raised}), stamp);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->kind, BidNote::Kind::raised);
    EXPECT_EQ(result->line, "↑ from $1.00 · today");
    // Two breaks mean the heading plus two changes, so neither entry was filtered out by country.
    EXPECT_EQ(std::count(result->help.begin(), result->help.end(), '\n'), 2) << "both countries' changes are listed";

    // A later stamp is an outside edit for every country alike.
    const auto edited = noteFor(BidHistory({older, raised}), std::string("2025-03-20T10:30:00.000"));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->kind, BidNote::Kind::external);
}

TEST(BidHistoryTextNote, AKeywordCreatedHereIsNoOutsideEditUntilAppleStampsItAgain) {
    // Apple's creation time can lie well before the modification time its answer carries; the
    // stamp of the application's own creation marks that modification as its own.
    const std::string stamp = "2025-03-20T10:00:01.000";
    const std::optional<std::string> createdAt = std::string("2025-02-18T08:00:00.000");
    // Unlike noteFor, this passes the creation time, which lies about a month before the stamps
    // used below.
    auto note = [&](const BidHistory& history, std::string modifiedAt) {
        return BidHistoryText::note(history, 1, modifiedAt, createdAt, noteNow(), noteCalendar, noteMoney);
    };
    ASSERT_TRUE(note(BidHistory(), stamp).has_value()) << "unknown to the history, it reads as edited outside";

    BidHistory created;
    // Stores Apple's stamp under the keyword id without adding a bid change, so a matching
    // modification leaves nothing to report and gives no note at all.
    created.noteCreated({{1, stamp}}, "2025-03-20");
    EXPECT_FALSE(note(created, stamp).has_value());
    const auto later = note(created, "2025-03-20T10:30:00.000");
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->kind, BidNote::Kind::external);

    // An own change after the creation decides as before.
    BidHistoryEntry raised = noteEntry(noteNow() - 1h, "1.00", "1.20");
    raised.appleStamp = "2025-03-20T10:05:00.000";
    created.entries.push_back(raised);
    // This stamp matches the raise, not the creation at 10:00:01, so the newer own change has
    // taken over; 10:30 matches neither and reads as an outside edit.
    EXPECT_EQ(note(created, "2025-03-20T10:05:00.000")->kind, BidNote::Kind::raised);
    EXPECT_EQ(note(created, "2025-03-20T10:30:00.000")->kind, BidNote::Kind::external);
}
