/*
 * Checks how entries for creating things are chosen and what choosing one does. Entries are plain
 * data, built for the toolbar without context or for a table row from its level, its id and the
 * campaigns the session has loaded. They are then bound to the session's SheetRequests and added
 * to a QMenu, where triggering an action stores a new create request in the session. The last test
 * covers the lookups that give a sheet its currency, campaign and country.
 */
#include <QAction>
#include <QMenu>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/creation/model/CreateMenu.h"
#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/creation/model/CreateSupport.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/SheetRequests.h"
#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillRow.h"
#include "tests/app/creation/CreateFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// Sets just the level and the id; everything else in the row keeps its default.
DrillRow row(DrillRow::Level level, std::int64_t entityId) {
    DrillRow drillRow;
    drillRow.level = level;
    drillRow.entityId = entityId;
    return drillRow;
}

// Holds the fields of a menu entry that the tests compare. The defaulted equality covers all five,
// so a wrong id fails as surely as a wrong title. The tests fill it by position, so the order of
// the fields matters.
struct Shown {
    QString title;
    bool enabled;
    CreateKind kind;
    std::optional<std::int64_t> campaignId;
    std::optional<std::int64_t> adGroupId;

    friend bool operator==(const Shown&, const Shown&) = default;
};

// Copies entries into the comparable form in their given order, so a changed order fails as well.
std::vector<Shown> shown(const std::vector<CreateMenuEntry>& entries) {
    std::vector<Shown> out;
    for (const CreateMenuEntry& entry : entries) {
        out.push_back({entry.title, entry.enabled, entry.kind, entry.campaignId, entry.adGroupId});
    }
    return out;
}

// The test framework finds this through the namespace of Shown, so it must stay in the same one.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.title.toStdString() << (s.enabled ? "" : " (disabled)") << " " << rawValue(s.kind)
        << " c=" << (s.campaignId ? std::to_string(*s.campaignId) : "none")
        << " a=" << (s.adGroupId ? std::to_string(*s.adGroupId) : "none");
}

// The titles end in the single ellipsis character. Three dots would look alike but fail the exact
// comparison.
const QString newAdGroup = QStringLiteral("New Ad Group\u2026");
const QString addKeywords = QStringLiteral("Add Keywords\u2026");
const QString addNegatives = QStringLiteral("Add Negative Keywords\u2026");

TEST(CreateKindRawValue, OnlyTheFourTextsExactly) {
    // Each kind must survive the way to text and back, so text and parser cannot drift apart.
    for (CreateKind kind : {CreateKind::campaign, CreateKind::adGroup, CreateKind::keywords, CreateKind::negatives}) {
        EXPECT_EQ(createKindFromRaw(rawValue(kind)), kind) << rawValue(kind);
    }
    EXPECT_EQ(rawValue(CreateKind::adGroup), "adGroup");
    EXPECT_EQ(rawValue(CreateKind::negatives), "negatives");
    // Near misses in number, case and surrounding spaces, plus the empty text. None may be
    // accepted, so the parser neither trims nor folds case.
    for (const char* raw : {"negative", "Campaign", "adgroup", " keywords", "keywords ", ""}) {
        EXPECT_EQ(createKindFromRaw(raw), std::nullopt) << raw;
    }
}

TEST(CreateMenuEntries, ToolbarOffersEverySheetWithoutContext) {
    const auto entries = CreateMenu::entries();
    // Four entries and the divider at index 2. The size is asserted first because the entries are
    // then read by index.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_TRUE(entries[2].isDivider());
    EXPECT_EQ(shown({entries[0], entries[1], entries[3], entries[4]}),
              (std::vector<Shown>{{QStringLiteral("New Campaign\u2026"), true, CreateKind::campaign, {}, {}},
                                  {newAdGroup, true, CreateKind::adGroup, {}, {}},
                                  {addKeywords, true, CreateKind::keywords, {}, {}},
                                  {addNegatives, true, CreateKind::negatives, {}, {}}}));
    // Both ids come from the same entry: the id is made anew per call, not kept with the entry.
    EXPECT_NE(entries[3].request().id, entries[3].request().id) << "each request is new";
}

// Gives these tests their own suite name on top of the shared fixture, which supplies the session
// and the campaigns.
class CreateRowMenuTest : public CreateFixture {};

TEST_F(CreateRowMenuTest, EntriesByRowLevel) {
    // Ad group 77 can be traced to campaign 123 through these lists, while 99 is in none of them.
    // The cases below rest on that difference.
    showCampaigns({campaignNode(5, {}, false), campaignNode(123, {76, 77}), campaignNode(300, {88}, false)});
    struct Case {
        const char* name;
        DrillRow row;
        std::size_t rows;
        std::vector<Shown> expected;
    };
    // An ad group row whose campaign cannot be found keeps its entries enabled and just leaves the
    // campaign empty. More than one selected row disables the entries but keeps them and their
    // ids. A keyword row offers nothing.
    const std::vector<Case> cases{
        {"campaign row",
         row(DrillRow::Level::campaign, 123),
         1,
         {{newAdGroup, true, CreateKind::adGroup, 123, {}}, {addNegatives, true, CreateKind::negatives, 123, {}}}},
        {"ad group row of a loaded campaign",
         row(DrillRow::Level::adGroup, 77),
         1,
         {{addKeywords, true, CreateKind::keywords, 123, 77}, {addNegatives, true, CreateKind::negatives, 123, 77}}},
        {"ad group whose campaign's ad groups are not loaded",
         row(DrillRow::Level::adGroup, 99),
         1,
         {{addKeywords, true, CreateKind::keywords, {}, 99}, {addNegatives, true, CreateKind::negatives, {}, 99}}},
        {"two rows: the first row's entries, disabled",
         row(DrillRow::Level::campaign, 5),
         2,
         {{newAdGroup, false, CreateKind::adGroup, 5, {}}, {addNegatives, false, CreateKind::negatives, 5, {}}}},
        {"keyword row", row(DrillRow::Level::keyword, 1000), 1, {}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(shown(CreateRowMenuItems::entries(each.row, session(), each.rows)), each.expected) << each.name;
    }
}

// No campaigns are shown to the session here. The ad group id comes from the row and is kept; only
// the campaign, which has to be looked up, is absent.
TEST_F(CreateRowMenuTest, AdGroupRowWithoutLoadedCampaignsHasNoCampaign) {
    const auto entries = CreateRowMenuItems::entries(row(DrillRow::Level::adGroup, 77), session());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].campaignId, std::nullopt);
    EXPECT_EQ(entries[1].adGroupId, 77);
}

TEST_F(CreateRowMenuTest, ChoosingAnEntryPutsANewRequestIntoTheSession) {
    showCampaigns({campaignNode(123, {77})});
    QMenu menu;
    // The full way from row to menu: choose the entries, bind them to the session's requests, then
    // turn them into actions. For an ad group row, index 1 is the entry for negatives.
    addMenuEntries(&menu, sessionMenuEntries(CreateRowMenuItems::entries(row(DrillRow::Level::adGroup, 77), session()),
                                             session().sheets()));
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().at(1)->text(), addNegatives);
    SignalLog changes(session().sheets(), &SheetRequests::createRequestChanged);
    menu.actions().at(1)->trigger();
    // The request is an optional, so its presence is asserted before the fields are read.
    ASSERT_TRUE(session().sheets()->createRequest());
    EXPECT_EQ(session().sheets()->createRequest()->kind, CreateKind::negatives);
    EXPECT_EQ(session().sheets()->createRequest()->campaignId, 123);
    EXPECT_EQ(session().sheets()->createRequest()->adGroupId, 77);
    // Copied before the request is cleared on the next line, since the stored one is gone after
    // that.
    const QUuid first = session().sheets()->createRequest()->id;
    session().sheets()->setCreateRequest(std::nullopt);
    menu.actions().at(1)->trigger();
    EXPECT_NE(session().sheets()->createRequest()->id, first) << "the same entry again opens a fresh sheet";
    // One change for the first choice, one for clearing and one for the second choice.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(CreateRowMenuTest, DisabledEntriesStayDisabledInTheMenuAndDividersBecomeSeparators) {
    QMenu menu;
    auto entries = CreateMenu::entries();
    // The list is this test's own copy, so switching off one entry has no effect on other callers.
    entries[0].enabled = false;
    addMenuEntries(&menu, sessionMenuEntries(entries, session().sheets()));
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_FALSE(menu.actions().at(0)->isEnabled());
    // The divider takes up an action of its own, so positions in the menu match those in the
    // entries: 2 is the separator and 3 the entry after it.
    EXPECT_TRUE(menu.actions().at(2)->isSeparator());
    EXPECT_TRUE(menu.actions().at(3)->isEnabled());
}

TEST_F(CreateRowMenuTest, SupportFunctionsReadTheSessionsModels) {
    // With nothing loaded the currency is unknown, but the country still has a fallback.
    EXPECT_EQ(accountCurrency(session()), std::nullopt);
    EXPECT_EQ(defaultCountry(session()), "US");
    auto eur = campaignNode(123, {77});
    eur.dailyBudget = Money("20", "EUR");
    // Lower case on purpose: the known countries must come back as "DE".
    eur.countries = std::vector<std::string>{"de"};
    showCampaigns({campaignNode(5, {}, false), eur});
    EXPECT_EQ(accountCurrency(session()), "EUR");
    EXPECT_EQ(campaignIdOfAdGroup(77, session()), 123);
    EXPECT_EQ(knownCountries(session()).front(), "DE");

    // No keyword filter names a country yet, so the campaign filter decides. It gives AU although
    // GB is written first.
    session().campaigns()->filters()->setFilters(DrillFilters(StatusFilter::all, {"GB", "AU"}));
    EXPECT_EQ(defaultCountry(session()), "AU");
    // The campaign filter is still set, so the DE below shows that the country in the keyword
    // filter goes before it.
    session().screenState()->setFilter(KeywordFilter(KeywordFilter::defaultKinds(), std::string("DE"), ""));
    EXPECT_EQ(defaultCountry(session()), "DE");
}

}  // namespace
}  // namespace zentor::test
