/*
 * Checks a filter bar against a live session in both directions: clicks and picker changes must
 * land in the session's filter, parameters, sort order and sheet requests, and changes made in the
 * session must show up in the bar. Each test builds its own bar, drives one side and reads the
 * other. Rank results go in through setResult() followed by settle(), and only then are the
 * countries, the date range and the raise button compared with them. Tests about hidden buttons
 * set a look first, because the look decides which of them appear. The last test covers the info
 * popover, which the bar opens without touching the session.
 */
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "Zentor/look/Symbols.h"
#include "Zentor/rank/RankFilterBar.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SheetRequests.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class RankFilterBarFixture : public SessionFixture {
protected:
    void showBehindInTwoCountries() {
        // Behind are 1 in the US and 3 in Germany. So the US alone has one behind keyword, and a
        // US search for "boots" has none, as 2 is only low on share.
        session().rank()->setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US"),
                                                 sessionStatus(2, "boots", RankVerdict::lowShare(), "US"),
                                                 sessionStatus(3, "hats", RankVerdict::behind(4), "DE")}));
        settle();
    }

    // Texts come in index order, so an expected list also tells which choice a setCurrentIndex()
    // call picks.
    static QStringList pickerTexts(QComboBox* picker) {
        QStringList texts;
        for (int i = 0; i < picker->count(); ++i) texts << picker->itemText(i);
        return texts;
    }

    // Looks the item up afresh on each call, so no test holds a QAction across a sort change. An
    // unknown title gives null, and callers dereference the result at once, so pass only titles
    // the menu lists.
    static QAction* sortItem(RankFilterBar& bar, const QString& title) {
        for (QAction* item : bar.sortButton()->menu()->actions())
            if (item->text() == title) return item;
        return nullptr;
    }
};

TEST_F(RankFilterBarFixture, SearchNoteShowAllOrNothing) {
    RankFilterBar bar(session().keywordScreen());
    bar.setLook(AppLook::calm);
    // The default verdict set hides two kinds.
    EXPECT_FALSE(bar.showAllButton()->isHidden());
    // isHidden() reads the child's own state, which works although this bar is never shown;
    // isVisible() would be false for every child here.
    EXPECT_TRUE(bar.searchNote()->isHidden());

    // A search text swaps the button for the note, even though the same kinds and country stay
    // set.
    session().screenState()->setFilter(KeywordFilter(KeywordFilter::defaultKinds(), "DE", "shoes"));
    EXPECT_FALSE(bar.searchNote()->isHidden());
    EXPECT_TRUE(bar.showAllButton()->isHidden());
    EXPECT_EQ(bar.searchNote()->text(), "Searching all keywords");

    session().screenState()->setFilter(KeywordFilter(KeywordFilter::defaultKinds(), "DE", ""));
    EXPECT_FALSE(bar.showAllButton()->isHidden());
    bar.showAllButton()->click();
    EXPECT_EQ(session().screenState()->filter().kinds.size(), 4u);
    // Showing all widens the kinds to four but must leave the country alone.
    EXPECT_EQ(session().screenState()->filter().country, std::optional<std::string>("DE"));
    EXPECT_TRUE(bar.showAllButton()->isHidden());
    EXPECT_TRUE(bar.searchNote()->isHidden());
}

TEST_F(RankFilterBarFixture, RaiseBehindIsDisabledByTheFilteredCountYetRaisesAllBehind) {
    showBehindInTwoCountries();
    RankFilterBar bar(session().keywordScreen());
    bar.setLook(AppLook::calm);
    EXPECT_FALSE(bar.raiseBehindButton()->isHidden());
    EXPECT_TRUE(bar.raiseBehindButton()->isEnabled());

    // Only low share in the US under this search: nothing behind there.
    session().screenState()->setFilter(KeywordFilter(KeywordFilter::defaultKinds(), "US", "boots"));
    settle();
    // The US filter with "boots" leaves only keyword 2, so the filtered behind count is 0.
    EXPECT_FALSE(bar.raiseBehindButton()->isEnabled());

    session().screenState()->setFilter(KeywordFilter(KeywordFilter::defaultKinds(), "US", ""));
    settle();
    ASSERT_TRUE(bar.raiseBehindButton()->isEnabled());
    bar.raiseBehindButton()->click();
    // Asserted rather than expected, because the loop below dereferences the targets.
    ASSERT_TRUE(session().sheets()->raiseTargets());
    std::vector<std::int64_t> ids;
    for (const auto& status : *session().sheets()->raiseTargets()) ids.push_back(status.keywordId);
    // Keyword 3 is in Germany, outside the US filter, and is raised all the same: the filter
    // decides whether the button can be pressed, not what it raises.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 3}));
}

TEST_F(RankFilterBarFixture, CountryPickerListsTheVisibleCountries) {
    RankFilterBar bar(session().keywordScreen());
    EXPECT_EQ(pickerTexts(bar.countryPicker()), QStringList{"All countries"});
    showBehindInTwoCountries();
    EXPECT_EQ(pickerTexts(bar.countryPicker()), (QStringList{"All countries", "DE", "US"}));

    // Index 0 is "All countries", so index 2 is "US". The two US keywords share one entry.
    bar.countryPicker()->setCurrentIndex(2);
    EXPECT_EQ(session().screenState()->filter().country, std::optional<std::string>("US"));
    // Passes the current kinds back in, so only the country changes; no country maps to index 0.
    session().screenState()->setFilter(KeywordFilter(session().screenState()->filter().kinds, std::nullopt, ""));
    EXPECT_EQ(bar.countryPicker()->currentIndex(), 0);
}

TEST_F(RankFilterBarFixture, PickersWriteTheSessionAtOnce) {
    RankFilterBar bar(session().keywordScreen());
    EXPECT_EQ(pickerTexts(bar.periodPicker()), (QStringList{"Weekly", "Daily"}));
    EXPECT_EQ(pickerTexts(bar.slotPicker()), (QStringList{"First position", "All positions"}));
    EXPECT_EQ(pickerTexts(bar.rangePicker()), (QStringList{"Last week", "Last 2 weeks", "Last 5 weeks"}));

    bar.periodPicker()->setCurrentIndex(1);
    EXPECT_EQ(session().parameters()->period(), Period::daily);
    // The range titles follow the period.
    EXPECT_EQ(pickerTexts(bar.rangePicker()), (QStringList{"Last 7 days", "Last 14 days", "Last 30 days"}));
    // Index 2 means 30 days only because the period is daily by now; under the weekly period the
    // same index reads "Last 5 weeks".
    bar.rangePicker()->setCurrentIndex(2);
    EXPECT_EQ(session().parameters()->rangeDays(), 30);
    bar.slotPicker()->setCurrentIndex(1);
    EXPECT_EQ(session().parameters()->slot(), Slot::all);
    bar.pausedToggle()->click();
    EXPECT_TRUE(session().parameters()->includePaused());

    // From here the session changes first and the bar has to follow. The range is kept in days, so
    // 14 must find its way back to the matching title.
    session().parameters()->setRangeDays(14);
    EXPECT_EQ(bar.rangePicker()->currentText(), "Last 14 days");
    session().parameters()->setIncludePaused(false);
    EXPECT_FALSE(bar.pausedToggle()->isChecked());
}

TEST_F(RankFilterBarFixture, NarrowWidthDropsOnlyTheDateRange) {
    RankFilterBar bar(session().keywordScreen());
    bar.setLook(AppLook::calm);
    // Far wider than needed, so the missing date range can only come from the missing result, not
    // from lack of room.
    bar.resize(4000, 40);
    // Shown before the resizes below, since Qt holds back resize events for a hidden widget until
    // it is shown.
    bar.show();
    EXPECT_FALSE(bar.showsRange()) << "no result, no date range";

    showBehindInTwoCountries();
    EXPECT_EQ(bar.rangeText()->text(), "2025-06-01 to 2025-06-07");
    // Measured after the result arrives, when the date text has its real content.
    const int wide = bar.idealWidth(true);
    const int narrow = bar.idealWidth(false);
    ASSERT_GT(wide, narrow);
    // The boundary is inclusive: exactly the ideal width keeps the range, one pixel less drops it.
    bar.resize(wide, 40);
    EXPECT_TRUE(bar.showsRange());
    EXPECT_FALSE(bar.rangeText()->isHidden());
    bar.resize(wide - 1, 40);
    EXPECT_FALSE(bar.showsRange());
    EXPECT_TRUE(bar.rangeText()->isHidden());
    EXPECT_FALSE(bar.raiseBehindButton()->isHidden());
    // Neither fits: the narrow one.
    bar.resize(narrow / 2, 40);
    EXPECT_FALSE(bar.showsRange());
    // Dropping the range is not final; it returns once there is room again.
    bar.resize(wide + 50, 40);
    EXPECT_TRUE(bar.showsRange());
}

TEST_F(RankFilterBarFixture, SortMenuOfTheBoldLookChecksAndPicks) {
    RankFilterBar bar(session().keywordScreen());
    bar.setLook(AppLook::calm);
    EXPECT_TRUE(bar.sortButton()->isHidden());
    bar.setLook(AppLook::bold);
    EXPECT_FALSE(bar.sortButton()->isHidden());
    EXPECT_TRUE(bar.raiseBehindButton()->isHidden());

    QStringList titles;
    for (QAction* item : bar.sortButton()->menu()->actions()) titles << item->text();
    EXPECT_EQ(titles,
              (QStringList{"Verdict", "Rank", "Share", "Popularity", "Impressions", "Spend", "Bid", "Keyword"}));
    // The tick is a symbol name kept in a dynamic property, not the action's checked state. A
    // missing property also reads as an empty string, so that counts as no tick.
    EXPECT_EQ(sortItem(bar, "Verdict")->property(Symbols::property).toString(), "checkmark");
    EXPECT_EQ(sortItem(bar, "Share")->property(Symbols::property).toString(), "");

    sortItem(bar, "Share")->trigger();
    EXPECT_EQ(session().screenState()->sortOrder(), (KeywordSortOrder{{KeywordSortKey::share, false}}));
    EXPECT_EQ(sortItem(bar, "Share")->property(Symbols::property).toString(), "checkmark");
    EXPECT_EQ(sortItem(bar, "Verdict")->property(Symbols::property).toString(), "");
    // Picking the current key again flips its flag, while a new key replaces the old one and
    // starts at false: share false, share true, then rank false.
    sortItem(bar, "Share")->trigger();
    EXPECT_EQ(session().screenState()->sortOrder(), (KeywordSortOrder{{KeywordSortKey::share, true}}));
    sortItem(bar, "Rank")->trigger();
    EXPECT_EQ(session().screenState()->sortOrder(), (KeywordSortOrder{{KeywordSortKey::rank, false}}));

    bar.setLook(AppLook::classic);
    EXPECT_TRUE(bar.sortButton()->isHidden());
    EXPECT_TRUE(bar.raiseBehindButton()->isHidden());
}

TEST_F(RankFilterBarFixture, InfoButtonOpensAndClosesTheExplanation) {
    RankFilterBar bar(session().keywordScreen());
    bar.show();
    EXPECT_FALSE(bar.showsInfo());
    bar.infoButton()->click();
    ASSERT_TRUE(bar.showsInfo());
    ASSERT_NE(bar.infoPopover(), nullptr);
    const auto labels = bar.infoPopover()->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels.front()->text(), "Behind: another app ranks above you for this search term.");
    // Plain text keeps QLabel from guessing that a text is markup.
    EXPECT_EQ(labels.front()->textFormat(), Qt::PlainText);
    bar.infoButton()->click();
    EXPECT_FALSE(bar.showsInfo());
    bar.infoButton()->click();
    EXPECT_TRUE(bar.showsInfo());
    // Closing the popover directly, without the button, must update the bar's state too.
    bar.infoPopover()->close();
    EXPECT_FALSE(bar.showsInfo());
}

}  // namespace
}  // namespace zentor::test
