#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/rowmenu/DrillRowCreateItems.h"
#include "Zentor/campaigns/rowmenu/DrillRowMenu.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "tests/app/notes/LoadedNotes.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

DrillRow menuKeywordRow(std::int64_t id, std::string name, std::optional<Money> bid = Money{"1.50", "USD"},
                        bool inherited = false) {
    DrillRow row;
    row.id = "k" + std::to_string(id);
    row.level = DrillRow::Level::keyword;
    row.name = std::move(name);
    row.status = "ACTIVE";
    row.matchType = "Exact";
    row.bid = std::move(bid);
    row.bidInherited = inherited;
    row.entityId = id;
    row.adGroupName = "Group";
    row.adGroupId = 200;
    row.metrics.spend = Decimal::parse("12.5").value();
    row.metrics.currency = "USD";
    row.metrics.impressions = 1000;
    row.metrics.taps = 50;
    row.metrics.installs = 0;
    return row;
}

DrillRow menuCampaignRow(std::int64_t id, std::string name) {
    DrillRow row;
    row.id = "c" + std::to_string(id);
    row.level = DrillRow::Level::campaign;
    row.name = std::move(name);
    row.status = "PAUSED";
    row.entityId = id;
    row.countries = {"US", "DE"};
    return row;
}

DrillRow menuAdGroupRow(std::int64_t id, std::string name) {
    DrillRow row = menuCampaignRow(id, std::move(name));
    row.id = "a" + std::to_string(id);
    row.level = DrillRow::Level::adGroup;
    row.countries.clear();
    return row;
}

// Titles of the items in order, "—" for a divider.
std::vector<std::string> menuTitles(const std::vector<DrillMenuItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) out.push_back(item.kind == DrillMenuItem::Kind::divider ? "—" : item.title);
    return out;
}

const DrillMenuItem* findItem(const std::vector<DrillMenuItem>& items, const std::string& name) {
    for (const auto& item : items) {
        if (item.name == name) return &item;
        if (const DrillMenuItem* inner = findItem(item.items, name)) return inner;
    }
    return nullptr;
}

class DrillRowMenuTest : public SessionFixture {
protected:
    DrillRowMenuContext context(TableKind kind, bool withOpen = false) {
        DrillRowMenuContext made{&session(), *notes, mask, kind, {}};
        if (withOpen) made.open = [this](std::int64_t id) { opened.push_back(id); };
        return made;
    }

    std::vector<DrillMenuItem> menu(TableKind kind, const std::vector<DrillRow>& rows, bool withOpen = false,
                                    std::vector<DrillColumn> columns = {DrillColumn::spend, DrillColumn::bid},
                                    std::vector<std::string> headers = {"Name", "Spend", "Bid"}) {
        return DrillRowMenu::items(context(kind, withOpen), rows, columns, headers);
    }

    // Keyword 1 ranked in four countries, keyword 2 in one, keyword 3 not at all.
    void rankFourCountries() {
        std::vector<KeywordRankStatus> statuses;
        for (const char* country : {"US", "DE", "FR", "GB"})
            statuses.push_back(sessionStatus(1, "run shoes", RankVerdict::behind(3), std::string(country)));
        statuses.push_back(sessionStatus(2, "boots", RankVerdict::lowShare(), "US"));
        session().rank()->setResult(checkResult(statuses));
        settle();
    }

    LoadedNotes notes{folder / "notes.json", clock.clock()};
    std::vector<std::int64_t> opened;
};

TEST_F(DrillRowMenuTest, ThreeKeywordRowsDisableSingleRowItemsAndActOnAllForBidsAndCopy) {
    rankFourCountries();
    const std::vector<DrillRow> rows = {menuKeywordRow(1, "run shoes"), menuKeywordRow(2, "boots"),
                                        menuKeywordRow(3, "socks")};
    const auto items = menu(TableKind::keywords(true), rows, true);
    EXPECT_EQ(menuTitles(items),
              (std::vector<std::string>{"Open", "Show in Rank", "Daily Rank\u2026", "Raise Bid for 2 Keywords\u2026",
                                        "Change Bid for 3 Keywords\u2026", "—", "Copy", "—", "Add Note\u2026"}));
    for (const char* single : {"open", "showInRank", "dailyRank", "addNote"}) {
        SCOPED_TRACE(single);
        ASSERT_NE(findItem(items, single), nullptr);
        EXPECT_FALSE(findItem(items, single)->enabled);
    }
    EXPECT_TRUE(findItem(items, "raiseBid")->enabled);
    EXPECT_TRUE(findItem(items, "changeBid")->enabled);
    EXPECT_EQ(findItem(items, "copyKeyword")->copied, "run shoes\nboots\nsocks");

    findItem(items, "changeBid")->trigger();
    ASSERT_TRUE(session().sheets()->changeBidRequest());
    const auto& targets = session().sheets()->changeBidRequest()->targets;
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[2].keywordId, 3);
    EXPECT_EQ(targets[2].text, "socks");
    EXPECT_EQ(targets[2].matchType, "Exact");
    EXPECT_EQ(targets[2].current, (Money{"1.50", "USD"}));
    EXPECT_FALSE(targets[2].campaignId);
    EXPECT_TRUE(targets[2].countries.empty());

    findItem(items, "raiseBid")->trigger();
    ASSERT_TRUE(session().sheets()->raiseTargets());
    EXPECT_EQ(session().sheets()->raiseTargets()->size(), 5u);
}

TEST_F(DrillRowMenuTest, RaiseTitleCountsKeywordsWithStatuses) {
    rankFourCountries();
    struct Case {
        std::vector<DrillRow> rows;
        std::string title;
        std::size_t targets;
    };
    const std::vector<Case> cases = {
        {{menuKeywordRow(1, "run shoes")}, "Raise Bid\u2026", 4},
        {{menuKeywordRow(1, "run shoes"), menuKeywordRow(2, "boots")}, "Raise Bid for 2 Keywords\u2026", 5},
        {{menuKeywordRow(1, "run shoes"), menuKeywordRow(3, "socks")}, "Raise Bid\u2026", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto items = menu(TableKind::keywords(false), c.rows);
        const DrillMenuItem* raise = findItem(items, "raiseBid");
        ASSERT_NE(raise, nullptr);
        EXPECT_EQ(raise->title, c.title);
        EXPECT_TRUE(raise->enabled);
        EXPECT_EQ(raise->help, "Preview the raise, then confirm");
        EXPECT_EQ(DrillRowMenu::raiseTargets(c.rows, session().rank()->result()).size(), c.targets);
    }
}

TEST_F(DrillRowMenuTest, WithoutRankStatusesTheRaiseIsDisabledWithTheTipAndDailyRankHasNoStatuses) {
    for (bool withCheck : {false, true}) {
        SCOPED_TRACE(withCheck);
        if (withCheck) rankFourCountries();
        const auto items = menu(TableKind::keywords(false), {menuKeywordRow(3, "socks")});
        const DrillMenuItem* raise = findItem(items, "raiseBid");
        EXPECT_FALSE(raise->enabled);
        EXPECT_EQ(raise->title, "Raise Bid\u2026");
        EXPECT_EQ(raise->help, "No rank data for this keyword yet, so a bid raise cannot be prepared.");

        findItem(items, "dailyRank")->trigger();
        ASSERT_TRUE(session().sheets()->dailyRankRequest());
        EXPECT_EQ(session().sheets()->dailyRankRequest()->keywordId, 3);
        EXPECT_TRUE(session().sheets()->dailyRankRequest()->statuses.empty());
    }
}

TEST_F(DrillRowMenuTest, OneKeywordActsOnItsRealName) {
    rankFourCountries();
    mask.setEnabled(true);
    settle();
    const auto items = menu(TableKind::keywords(false), {menuKeywordRow(1, "run shoes")}, true);
    findItem(items, "open")->trigger();
    EXPECT_EQ(opened, (std::vector<std::int64_t>{1}));

    findItem(items, "dailyRank")->trigger();
    ASSERT_TRUE(session().sheets()->dailyRankRequest());
    EXPECT_EQ(session().sheets()->dailyRankRequest()->name, "run shoes");
    EXPECT_EQ(session().sheets()->dailyRankRequest()->statuses.size(), 4u);

    findItem(items, "showInRank")->trigger();
    // With names hidden the keyword is selected rather than searched for.
    EXPECT_EQ(session().screenState()->selection().size(), 4u);
}

TEST_F(DrillRowMenuTest, CampaignTablesOfferCreateEntriesAndSkipTheFirstDividerWithoutOpen) {
    const std::vector<DrillRow> rows = {menuCampaignRow(100, "Brand")};
    EXPECT_EQ(
        menuTitles(menu(TableKind::campaigns(), rows)),
        (std::vector<std::string>{"New Ad Group\u2026", "Add Negative Keywords\u2026", "Copy", "—", "Add Note\u2026"}));
    const auto withOpen = menu(TableKind::campaigns(), rows, true);
    EXPECT_EQ(menuTitles(withOpen),
              (std::vector<std::string>{"Open", "New Ad Group\u2026", "Add Negative Keywords\u2026", "—", "Copy", "—",
                                        "Add Note\u2026"}));

    findItem(withOpen, "newAdGroup")->trigger();
    ASSERT_TRUE(session().sheets()->createRequest());
    EXPECT_EQ(session().sheets()->createRequest()->kind, CreateKind::adGroup);
    EXPECT_EQ(session().sheets()->createRequest()->campaignId, 100);
    EXPECT_FALSE(session().sheets()->createRequest()->adGroupId);

    const auto two = menu(TableKind::campaigns(), {menuCampaignRow(100, "Brand"), menuCampaignRow(101, "Generic")});
    EXPECT_FALSE(findItem(two, "newAdGroup")->enabled);
    EXPECT_FALSE(findItem(two, "addNegativeKeywords")->enabled);
}

TEST_F(DrillRowMenuTest, AdGroupRowsCreateInsideTheirCampaign) {
    // Without a loaded drill-down the holding campaign is not known.
    const auto items = menu(TableKind::adGroups(), {menuAdGroupRow(200, "Group")});
    EXPECT_EQ(menuTitles(items), (std::vector<std::string>{"Add Keywords\u2026", "Add Negative Keywords\u2026", "Copy",
                                                           "—", "Add Note\u2026"}));
    findItem(items, "addNegativeKeywords")->trigger();
    ASSERT_TRUE(session().sheets()->createRequest());
    EXPECT_EQ(session().sheets()->createRequest()->kind, CreateKind::negatives);
    EXPECT_EQ(session().sheets()->createRequest()->adGroupId, 200);
    findItem(items, "addKeywords")->trigger();
    EXPECT_EQ(session().sheets()->createRequest()->kind, CreateKind::keywords);
    EXPECT_EQ(session().sheets()->createRequest()->adGroupId, 200);
}

TEST_F(DrillRowMenuTest, NoteItemsFollowTheFirstRowsNote) {
    const DrillRow row = menuKeywordRow(1, "run shoes");
    const NoteKey key = DrillRowMenu::noteKey(session(), row);
    EXPECT_EQ(key, (NoteKey{7, "123456", NoteKind::keyword, 1}));
    notes->set("check weekly", key);

    mask.setEnabled(true);
    settle();
    auto items = menu(TableKind::keywords(false), {row, menuKeywordRow(2, "boots")});
    EXPECT_EQ(menuTitles(items).back(), "Remove Note");
    EXPECT_FALSE(findItem(items, "editNote")->enabled);

    items = menu(TableKind::keywords(false), {row});
    findItem(items, "editNote")->trigger();
    ASSERT_TRUE(notes->editing());
    EXPECT_EQ(notes->editing()->key, key);
    EXPECT_EQ(notes->editing()->name, "run shoes");
    findItem(items, "removeNote")->trigger();
    EXPECT_EQ(notes->note(key), nullptr);
}

TEST_F(DrillRowMenuTest, RowWithHeadersKeepsEveryCellWithDashesAndInheritedBids) {
    DrillRow bidless = menuKeywordRow(2, "boots", std::nullopt);
    const std::vector<DrillRow> rows = {menuKeywordRow(1, "run shoes", Money{"1.50", "USD"}, true), bidless};
    const auto items = menu(TableKind::keywords(true), rows, false,
                            {DrillColumn::spend, DrillColumn::cpi, DrillColumn::bid, DrillColumn::match},
                            {"Name", "Spend", "CPI", "Bid", "Match"});
    const std::string spend = formatMoney(Decimal::parse("12.5").value(), "USD");
    const std::string bid = formatMoney("1.50", "USD");
    EXPECT_EQ(findItem(items, "copyRowWithHeaders")->copied,
              "Name\tSpend\tCPI\tBid\tMatch\n"
              "run shoes\t" +
                  spend + "\t\u2013\t" + bid +
                  "*\tExact\n"
                  "boots\t" +
                  spend + "\t\u2013\t\u2013\tExact");
    EXPECT_EQ(findItem(items, "copyRow")->copied, "run shoes\t" + spend + "\t\u2013\t" + bid +
                                                      "*\tExact\n"
                                                      "boots\t" +
                                                      spend + "\t\u2013\t\u2013\tExact");
}

TEST_F(DrillRowMenuTest, CopyItemsByTableKind) {
    struct Case {
        TableKind kind;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {TableKind::campaigns(), {"Name", "Row", "Row with Headers", "ID", "Country"}},
        {TableKind::adGroups(), {"Name", "Row", "Row with Headers", "ID"}},
        {TableKind::keywords(true), {"Keyword", "Row", "Row with Headers", "ID", "Match Type", "Bid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.pluralNoun());
        EXPECT_EQ(menuTitles(DrillRowMenu::copyItems(c.kind, mask, {menuCampaignRow(1, "A")}, {}, {"Name"})), c.titles);
    }
    const auto countries = DrillRowMenu::copyItems(TableKind::campaigns(), mask,
                                                   {menuCampaignRow(1, "A"), menuAdGroupRow(2, "B")}, {}, {"Name"});
    // The row without countries adds no line.
    EXPECT_EQ(findItem(countries, "copyCountry")->copied.find('\n'), std::string::npos);
    EXPECT_FALSE(findItem(countries, "copyCountry")->copied.empty());
}

TEST_F(DrillRowMenuTest, CopyingNothingLeavesTheClipboard) {
    const auto items = menu(TableKind::keywords(false), {menuKeywordRow(2, "boots", std::nullopt)});
    QGuiApplication::clipboard()->setText("before");
    findItem(items, "copyBid")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    findItem(items, "copyKeyword")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "boots");
}

TEST_F(DrillRowMenuTest, HiddenNamesCopyLabelsButRealMatchTypesAndBids) {
    mask.setEnabled(true);
    settle();
    const auto items = menu(TableKind::keywords(false), {menuKeywordRow(2, "boots", Money{"0.80", "USD"})});
    EXPECT_EQ(findItem(items, "copyKeyword")->copied, mask.keyword("boots"));
    EXPECT_NE(findItem(items, "copyKeyword")->copied, "boots");
    EXPECT_EQ(findItem(items, "copyRow")->copied.rfind(mask.keyword("boots") + "\t", 0), 0u);
    EXPECT_EQ(findItem(items, "copyId")->copied, mask.idLabel(MaskKind::keyword, "boots").value());
    EXPECT_EQ(findItem(items, "copyMatchType")->copied, "Exact");
    EXPECT_EQ(findItem(items, "copyBid")->copied, formatMoney(Decimal::parse("0.80").value(), "USD"));
}

TEST_F(DrillRowMenuTest, TheShownMenuNamesItsActionsAndFollowsTheNotesFile) {
    const DrillRow row = menuCampaignRow(100, "Brand");
    auto* view =
        DrillRowMenuView::create(context(TableKind::campaigns()), {row}, {DrillColumn::status}, {"Name", "Status"});
    ASSERT_NE(view, nullptr);
    std::unique_ptr<QMenu> owner(view);
    EXPECT_NE(view->findChild<QAction*>("addNote"), nullptr);
    QAction* copyName = view->findChild<QMenu*>("copy")->findChild<QAction*>("copyRow");
    ASSERT_NE(copyName, nullptr);
    copyName->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Brand\tPaused");

    notes->set("seasonal", DrillRowMenu::noteKey(session(), row));
    QCoreApplication::processEvents();
    EXPECT_EQ(view->findChild<QAction*>("addNote"), nullptr);
    EXPECT_NE(view->findChild<QAction*>("editNote"), nullptr);
    EXPECT_NE(view->findChild<QAction*>("removeNote"), nullptr);

    EXPECT_EQ(DrillRowMenuView::create(context(TableKind::campaigns()), {}, {}, {"Name"}), nullptr);
}

}  // namespace
}  // namespace zentor::test
