/*
 * Checks that RowDisplayCache never hands out a display that has fallen behind the session. The
 * tests set a result, let it settle, call forgetOnChanges() and then fill the cache through
 * shownDisplays(). After that they change the result, a parameter, the name mask or the clock and
 * ask the same cache again. Session, mask and cache live for a whole test, so an entry wrongly
 * kept from an earlier step shows up as a mismatch with the present rows.
 */
#include <QObject>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/rank/RowDisplayCache.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zentor::test {
namespace {

class RowDisplayCacheFixture : public SessionFixture {
protected:
    // The displays the cache gives for the session's present rows, each checked to show its
    // row's status as it is now: the same status, its keyword as Hide Names wants it, its bid.
    std::vector<const CalmRowDisplay*> shownDisplays() {
        // An output argument that displays() requires; these tests do not look at it.
        int marked = 0;
        auto displays = cache.displays(session().keywordScreen(), &mask, nullptr, marked);
        const auto& rows = session().keywordRows()->rows();
        EXPECT_EQ(displays.size(), rows.size());
        // A failed EXPECT_EQ does not stop the test, so the loop runs to the shorter of the two
        // lists rather than reading past its end.
        for (std::size_t i = 0; i < std::min(displays.size(), rows.size()); ++i) {
            SCOPED_TRACE(i);
            const KeywordRankStatus& status = *rows[i].status;
            // Compares addresses, not contents: a display kept from a replaced result would point
            // at the old status object even if both statuses read the same.
            EXPECT_EQ(displays[i]->status, &status);
            const std::string keyword = mask.enabled() ? mask.keyword(status.text) : status.text;
            EXPECT_EQ(displays[i]->keyword.toStdString(), keyword);
            // Dereferences currentBid, so a test that calls this must give each of its statuses a
            // bid, as withBid() does. Looking for the amount inside the text leaves room for
            // currency formatting around it.
            EXPECT_TRUE(displays[i]->bid.contains(QString::fromStdString(status.currentBid->amount)))
                << displays[i]->bid.toStdString() << " for " << status.currentBid->amount;
        }
        return displays;
    }

    // Works on its own copy of the status, so the call can wrap sessionStatus() directly inside a
    // list of statuses.
    static KeywordRankStatus withBid(KeywordRankStatus status, const char* amount) {
        status.currentBid = Money{amount, "USD"};
        return status;
    }

    QObject owner;
    RowDisplayCache cache;
};

TEST_F(RowDisplayCacheFixture, DisplaysFollowEveryWayTheStatusesAreMadeAnew) {
    struct Case {
        const char* name;
        std::function<void(AppSession&, NameMask&)> change;
    };
    // The cases run in this order on one session and one mask, each starting from what the
    // previous one left. "Hide Names off" is a change only because the case before it switched
    // hiding on, and the bids stay at 3.25 after the first case.
    const std::vector<Case> cases = {
        {"a new result",
         [](AppSession& s, NameMask&) {
             // Starts from a copy of the current result, so the bids are the only thing the case
             // edits: 1.50 and 2.00 both become 3.25. A result must already be set, since the
             // pointer is dereferenced.
             CheckResult next = *s.rank()->result();
             for (auto& status : next.statuses) status.currentBid = Money{"3.25", "USD"};
             s.rank()->setResult(next);
         }},
        {"paused campaigns counted",
         [](AppSession& s, NameMask&) { s.parameters()->setIncludePaused(!s.parameters()->includePaused()); }},
        {"Hide Names on", [](AppSession&, NameMask& m) { m.setEnabled(true); }},
        {"Hide Names off", [](AppSession&, NameMask& m) { m.setEnabled(false); }},
    };
    session().rank()->setResult(checkResult({withBid(sessionStatus(1, "shoes", RankVerdict::behind(2)), "1.50"),
                                             withBid(sessionStatus(2, "boots", RankVerdict::lowShare()), "2.00")}));
    settle();
    cache.forgetOnChanges(&owner, session().keywordScreen(), nullptr);
    // Fills the cache before the first change. Without this call the first case would build its
    // displays from nothing and could not reveal a stale one.
    shownDisplays();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(session(), mask);
        settle();
        const auto displays = shownDisplays();
        ASSERT_EQ(displays.size(), 2u);
    }
}

TEST_F(RowDisplayCacheFixture, ANewResultShowsItsOwnBids) {
    session().rank()->setResult(checkResult({withBid(sessionStatus(1, "shoes", RankVerdict::behind(2)), "1.50")}));
    settle();
    cache.forgetOnChanges(&owner, session().keywordScreen(), nullptr);
    ASSERT_EQ(shownDisplays().size(), 1u);
    EXPECT_TRUE(shownDisplays().front()->bid.contains(QStringLiteral("1.50")));

    // Same keyword id, text and verdict as before, with only the bid moved from 1.50 to 2.75, so
    // the cache cannot rely on those fields to tell that a row is unchanged.
    session().rank()->setResult(checkResult({withBid(sessionStatus(1, "shoes", RankVerdict::behind(2)), "2.75")}));
    settle();
    const auto displays = shownDisplays();
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_TRUE(displays.front()->bid.contains(QStringLiteral("2.75"))) << displays.front()->bid.toStdString();
}

TEST_F(RowDisplayCacheFixture, ABidNoteCountsItsDaysAgainOnTheNextDay) {
    session().rank()->setResult(checkResult({withBid(sessionStatus(1, "shoes", RankVerdict::behind(2)), "1.50")}));
    settle();
    // Recorded at the fixture clock's present time, which is why the note first reads "today".
    session().bids()->record({bidResult(1)}, true);
    settle();
    cache.forgetOnChanges(&owner, session().keywordScreen(), nullptr);
    auto displays = shownDisplays();
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_TRUE(displays.front()->bidNoteLine.contains(QStringLiteral("today")))
        << displays.front()->bidNoteLine.toStdString();

    // Nothing but the day changes: the note is not left saying "today".
    clock.advance(std::chrono::hours(24));
    displays = shownDisplays();
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_TRUE(displays.front()->bidNoteLine.contains(QStringLiteral("yesterday")))
        << displays.front()->bidNoteLine.toStdString();
}

TEST_F(RowDisplayCacheFixture, AChangeThroughOneCountryIsTheOwnChangeOfEveryCountrysRow) {
    // One bid serves every country of the campaign, and Apple stamps the keyword once.
    const std::string stamp = "2025-06-10T12:00:01.000";
    // Two statuses share keyword id 1 and the same modification stamp and differ only in country,
    // FR and CA.
    std::vector<KeywordRankStatus> statuses;
    for (const char* country : {"FR", "CA"}) {
        KeywordRankStatus status = withBid(sessionStatus(1, "shoes", RankVerdict::behind(2), country), "1.50");
        status.modifiedAt = stamp;
        statuses.push_back(status);
    }
    session().rank()->setResult(checkResult(statuses));
    settle();
    // The recorded change names FR only, but its stamp for keyword 1 equals modifiedAt on both
    // rows. The CA row must therefore also show the bid as raised here, not as a change made
    // elsewhere.
    session().bids()->recordVerified({bidResult(1, {"FR"})}, {{1, EntryVerification::verified}}, {{1, stamp}}, {1});
    settle();
    cache.forgetOnChanges(&owner, session().keywordScreen(), nullptr);
    const auto displays = shownDisplays();
    ASSERT_EQ(displays.size(), 2u);
    for (const CalmRowDisplay* display : displays) {
        SCOPED_TRACE(*display->status->country);
        // Stops before the optional is dereferenced on the next line.
        ASSERT_TRUE(display->bidNote.has_value());
        EXPECT_EQ(display->bidNote->kind, BidNote::Kind::raised) << display->bidNoteLine.toStdString();
        EXPECT_TRUE(display->bidNoteLine.startsWith(QStringLiteral("↑ from "))) << display->bidNoteLine.toStdString();
    }
}

}  // namespace
}  // namespace zentor::test
