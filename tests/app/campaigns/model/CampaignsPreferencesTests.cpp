/*
 * Checks which settings of the campaign screens are kept in a key-value store: the date range and,
 * for each kind of table, the chosen columns, their order and their widths. Tests of reading fill
 * an in-memory store before they build a model over it; tests of writing call a setter, then
 * compare the model's answer with the text in the store. The last tests turn to the state of a new
 * model, its navigation, and the day range made from a cache key.
 */
#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "ZentorCore/drill/ColumnLayout.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "app/helpers/QtWait.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace zentor {
namespace {

using test::SignalLog;
using enum DrillColumn;

// Counts the writes that reach the store, so that "writes nothing" can be checked.
class CountingDefaults : public InMemoryDefaults {
public:
    // Each call counts, also one that stores the value already held, so a setter that skips equal
    // values can be told from one that writes them again.
    void set(const std::string& key, const nlohmann::json& value) override {
        ++writes;
        InMemoryDefaults::set(key, value);
    }
    // Tests compare the count before and after a step, so what a model writes while it is being
    // built does not matter.
    int writes = 0;
};

// The other dependencies keep their defaults. The pointer is shared, so a test can go on reading
// the store the model writes to.
CampaignsDependencies withDefaults(std::shared_ptr<UserDefaults> defaults) {
    CampaignsDependencies deps;
    deps.defaults = std::move(defaults);
    return deps;
}

std::string text(const UserDefaults& defaults, const std::string& key) {
    auto value = defaults.value(key);
    return value && value->is_string() ? value->get<std::string>() : std::string("<none>");
}

TEST(CampaignsPreferencesTest, RangeSpecReadsBackOrFallsBackToLastSevenDays) {
    struct Case {
        const char* label;
        std::optional<nlohmann::json> stored;
        ReportRangeSpec expected;
    };
    ReportRangeSpec custom{ReportPreset::custom, "2026-01-02", "2026-01-09"};
    // The range is stored as a string that itself holds JSON, so each case wraps a text, and the
    // custom one is dumped to text first. A text that does not parse and an unknown preset name
    // both give the default range instead of an error.
    const Case cases[] = {
        {"absent", std::nullopt, ReportRangeSpec::defaultSpec()},
        {"not JSON", nlohmann::json("{not json"), ReportRangeSpec::defaultSpec()},
        {"unknown preset", nlohmann::json(R"({"preset":"forever"})"), ReportRangeSpec::defaultSpec()},
        {"preset", nlohmann::json(R"({"preset":"last30"})"), ReportRangeSpec{ReportPreset::last30, {}, {}}},
        {"custom", nlohmann::json(custom.toJson().dump()), custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto defaults = std::make_shared<InMemoryDefaults>();
        // The "absent" case has to leave the key out altogether, so nothing is stored for it.
        if (c.stored) defaults->set(CampaignsRange::rangeSpecKey, *c.stored);
        CampaignsModel model(withDefaults(defaults));
        EXPECT_EQ(model.range()->rangeSpec(), c.expected);
    }
}

TEST(CampaignsPreferencesTest, SettingTheRangeStoresItOnlyWhenItChanges) {
    auto defaults = std::make_shared<CountingDefaults>();
    CampaignsModel model(withDefaults(defaults));
    const int writesAtStart = defaults->writes;
    SignalLog changed(model.range(), &CampaignsRange::rangeSpecChanged);

    // With an empty store the model starts at the default range, so this call sets the value it
    // already has.
    model.range()->setRangeSpec(ReportRangeSpec::defaultSpec());
    EXPECT_EQ(defaults->writes, writesAtStart) << "choosing the range already chosen writes nothing";
    EXPECT_EQ(changed.count(), 0);

    model.range()->setRangeSpec(ReportRangeSpec{ReportPreset::last30, {}, {}});
    EXPECT_EQ(changed.count(), 1);
    // Comparing parsed JSON keeps the test free of the spacing and key order of the text.
    EXPECT_EQ(nlohmann::json::parse(text(*defaults, CampaignsRange::rangeSpecKey)),
              nlohmann::json({{"preset", "last30"}}))
        << "a preset range has no custom days";

    model.range()->setRangeSpec(ReportRangeSpec{ReportPreset::custom, "2026-01-02", "2026-01-09"});
    EXPECT_EQ(nlohmann::json::parse(text(*defaults, CampaignsRange::rangeSpecKey)),
              nlohmann::json({{"preset", "custom"}, {"customStart", "2026-01-02"}, {"customEnd", "2026-01-09"}}));
    // The second model shares nothing with the first but the store, so its range has to come from
    // the stored text.
    EXPECT_EQ(CampaignsModel(withDefaults(defaults)).range()->rangeSpec(), model.range()->rangeSpec())
        << "a new model reads it back";
}

TEST(CampaignsPreferencesTest, ColumnTextsAreReadPerKind) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    // The version mark with nothing after it is a real choice of no columns. The ad group choice
    // and the keyword order below lack the mark and are passed over, as if nothing had been saved.
    defaults->set(ColumnLayout::prefsKey(DrillScreenKind::campaigns), "v2:");
    defaults->set(ColumnLayout::prefsKey(DrillScreenKind::adGroups), "spend,taps");  // no version
    defaults->set(ColumnLayout::hiddenKey(DrillScreenKind::campaigns), "");
    defaults->set(ColumnLayout::orderKey(DrillScreenKind::keywords), "taps,spend");  // no version
    defaults->set(ColumnLayout::widthsKey(DrillScreenKind::keywords), "spend:120");
    // These three keys must be gone from the store once the model has been built; the end of the
    // test looks for them.
    defaults->set("hidePaused", true);
    defaults->set("campaignsHidePaused", true);
    defaults->set("campaignsHiddenColumns", "spend");

    CampaignsModel model(withDefaults(defaults));
    EXPECT_EQ(model.filters()->chosenColumns(DrillScreenKind::campaigns), std::set<DrillColumn>{})
        << "\"v2:\" is an empty set";
    EXPECT_EQ(model.filters()->chosenColumns(DrillScreenKind::adGroups), std::nullopt)
        << "no version: the defaults apply";
    // This asks whether there is an entry, not what it holds: campaigns have one because their key
    // is set, ad groups have none because theirs is not.
    EXPECT_EQ(model.filters()->columnHidden().count(DrillScreenKind::campaigns), 1u)
        << "an empty hidden text is an entry";
    EXPECT_EQ(model.filters()->columnHidden().count(DrillScreenKind::adGroups), 0u);
    EXPECT_EQ(model.filters()->savedOrder(DrillScreenKind::keywords), std::nullopt);
    // Widths are read without a version mark, unlike the choice and the order.
    EXPECT_EQ(model.filters()->savedWidths(DrillScreenKind::keywords), (std::map<DrillColumn, double>{{spend, 120}}));
    EXPECT_TRUE(model.filters()->savedWidths(DrillScreenKind::campaigns).empty());
    for (const char* legacy : {"hidePaused", "campaignsHidePaused", "campaignsHiddenColumns"})
        EXPECT_FALSE(defaults->value(legacy)) << legacy << " is removed";
}

TEST(CampaignsPreferencesTest, DraggedWidthIsClampedRoundedAndStoredOnChange) {
    auto defaults = std::make_shared<CountingDefaults>();
    CampaignsModel model(withDefaults(defaults));
    SignalLog changed(model.filters(), &CampaignsFilters::columnWidthsChanged);
    const auto kind = DrillScreenKind::campaigns;

    // The width is rounded before it is kept: 100.5 becomes 101 both in the model and in the
    // stored text.
    model.filters()->setColumnWidth(spend, kind, 100.5);
    EXPECT_EQ(model.filters()->savedWidths(kind).at(spend), 101) << "halves round away from zero";
    EXPECT_EQ(text(*defaults, ColumnLayout::widthsKey(kind)), "spend:101");
    EXPECT_EQ(changed.count(), 1);

    const int writes = defaults->writes;
    // 100.6 rounds to 101 as well. The comparison is made on the rounded width, so a drag within
    // the same whole number neither writes nor signals.
    model.filters()->setColumnWidth(spend, kind, 100.6);
    EXPECT_EQ(defaults->writes, writes) << "the same whole width writes nothing";
    EXPECT_EQ(changed.count(), 1);

    // The expected limits are taken from ColumnLayout, so the test follows them if they change;
    // 100000 and 1 only need to lie beyond either end.
    model.filters()->setColumnWidth(spend, kind, 100000);
    EXPECT_EQ(model.filters()->savedWidths(kind).at(spend), ColumnLayout::maxWidth(spend));
    model.filters()->setColumnWidth(spend, kind, 1);
    EXPECT_EQ(model.filters()->savedWidths(kind).at(spend), ColumnLayout::minWidth(spend));
}

TEST(CampaignsPreferencesTest, HidingAColumnNeverChosenSavesTheDefaultsWithoutIt) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    CampaignsModel model(withDefaults(defaults));
    const auto kind = DrillScreenKind::campaigns;
    std::set<DrillColumn> expected = ColumnLayout::defaults(kind, false);
    // The test shows something only if spend is among the default columns, so it stops here when
    // it is not.
    ASSERT_TRUE(expected.count(spend));
    expected.erase(spend);

    // Nothing has been chosen yet, so the setter starts from the defaults. It saves the whole set
    // without spend, not just the difference, and also records spend under the hidden key.
    model.filters()->setColumn(spend, false, kind, false);
    EXPECT_EQ(model.filters()->chosenColumns(kind), expected);
    EXPECT_EQ(text(*defaults, ColumnLayout::prefsKey(kind)), ColumnLayout::encode(expected));
    EXPECT_EQ(text(*defaults, ColumnLayout::hiddenKey(kind)), "spend");

    model.filters()->setColumn(spend, true, kind, false);
    EXPECT_TRUE(model.filters()->chosenColumns(kind)->count(spend));
    EXPECT_EQ(text(*defaults, ColumnLayout::hiddenKey(kind)), "");
}

TEST(CampaignsPreferencesTest, ResetClearsOneKindOnly) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    CampaignsModel model(withDefaults(defaults));
    // Both kinds get a choice, a width and an order, so a reset that reached beyond campaigns
    // would show in the keyword checks at the end.
    for (DrillScreenKind kind : {DrillScreenKind::campaigns, DrillScreenKind::keywords}) {
        model.filters()->setColumn(taps, true, kind, true);
        model.filters()->setColumnWidth(spend, kind, 150);
        model.filters()->setColumnOrder({taps, spend}, kind);
    }
    // Made after the setup, so that only the reset is counted.
    SignalLog generation(model.filters(), &CampaignsFilters::widthsGenerationChanged);

    model.filters()->resetColumns(DrillScreenKind::campaigns);
    EXPECT_EQ(model.filters()->widthsGeneration(), 1);
    EXPECT_EQ(generation.count(), 1);
    EXPECT_EQ(model.filters()->chosenColumns(DrillScreenKind::campaigns), std::nullopt);
    EXPECT_EQ(model.filters()->savedOrder(DrillScreenKind::campaigns), std::nullopt);
    EXPECT_TRUE(model.filters()->savedWidths(DrillScreenKind::campaigns).empty());
    // The keys are removed, not emptied: a versioned empty text would read back as a choice of no
    // columns instead of a return to the defaults.
    for (const std::string& key :
         {ColumnLayout::prefsKey(DrillScreenKind::campaigns), ColumnLayout::hiddenKey(DrillScreenKind::campaigns),
          ColumnLayout::orderKey(DrillScreenKind::campaigns), ColumnLayout::widthsKey(DrillScreenKind::campaigns)})
        EXPECT_FALSE(defaults->value(key)) << key;
    EXPECT_TRUE(model.filters()->chosenColumns(DrillScreenKind::keywords));
    EXPECT_TRUE(defaults->value(ColumnLayout::orderKey(DrillScreenKind::keywords)));
    EXPECT_EQ(model.filters()->savedWidths(DrillScreenKind::keywords).at(spend), 150);
}

TEST(CampaignsPreferencesTest, OrderMergesIntoTheFullCatalogueOrder) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    CampaignsModel model(withDefaults(defaults));
    // Only two columns are named; the saved order also holds the other columns of this kind.
    model.filters()->setColumnOrder({taps, spend}, DrillScreenKind::adGroups);
    const auto order = model.filters()->savedOrder(DrillScreenKind::adGroups);
    ASSERT_TRUE(order);
    // An order that sanitizeOrder returns unchanged needs no column added and no repeat dropped.
    EXPECT_EQ(*order, ColumnLayout::sanitizeOrder(*order, DrillScreenKind::adGroups)) << "every column once";
    // Gives the column's place in the order, or the order's size if it is not there.
    auto at = [&](DrillColumn column) { return std::find(order->begin(), order->end(), column) - order->begin(); };
    EXPECT_LT(at(taps), at(spend));
    // Parsing the stored text back shows that the store and the model hold the same order.
    EXPECT_EQ(ColumnLayout::parseOrder(text(*defaults, ColumnLayout::orderKey(DrillScreenKind::adGroups)),
                                       DrillScreenKind::adGroups),
              order);
}

TEST(CampaignsStateTest, OpeningARouteSelectsItsRowAndAppendsIt) {
    CampaignsModel model(CampaignsDependencies{});
    SignalLog nav(model.navigation(), &CampaignsNavigation::navChanged);
    SignalLog selections(model.navigation(), &CampaignsNavigation::selectionsChanged);
    model.navigation()->setSelection({"a1", "a2"}, "adgroups-7");

    // The opened ad group takes the place of the two rows selected before; it is not added to
    // them.
    model.navigation()->open(DrillRoute::toAdGroup(7, 9));
    EXPECT_EQ(model.navigation()->selection("adgroups-7"), std::set<std::string>{"a9"});
    model.navigation()->open(DrillRoute::toCampaign(7));
    EXPECT_EQ(model.navigation()->selection("campaigns"), std::set<std::string>{"c7"});
    EXPECT_EQ(model.navigation()->nav().path,
              (std::vector<DrillRoute>{DrillRoute::toAdGroup(7, 9), DrillRoute::toCampaign(7)}));
    EXPECT_EQ(nav.count(), 2);
    // Three changes of selection: the one made by hand and one for each opened route.
    EXPECT_EQ(selections.count(), 3);
    EXPECT_TRUE(model.navigation()->selection("elsewhere").empty());
}

TEST(CampaignsStateTest, StartsEmptyWithRunningFilterAndAdGroupSegments) {
    CampaignsModel model(CampaignsDependencies{});
    EXPECT_EQ(model.filters()->filters(), CampaignsFilters::defaultFilters());
    EXPECT_EQ(model.filters()->filters().status(), StatusFilter::running);
    EXPECT_TRUE(model.tree()->countries().empty());
    EXPECT_EQ(model.tree()->unloadedCount(), 0);
    // The tree is still empty, so the ids asked about lead to no campaign.
    EXPECT_TRUE(model.tree()->campaignIds({1, 2}).empty());
    EXPECT_EQ(model.navigation()->segment(5), CampaignsNavigation::Segment::adGroups);

    SignalLog segments(model.navigation(), &CampaignsNavigation::segmentsChanged);
    model.navigation()->setSegment(5, CampaignsNavigation::Segment::keywords);
    model.navigation()->setSegment(5, CampaignsNavigation::Segment::keywords);
    EXPECT_EQ(model.navigation()->segment(5), CampaignsNavigation::Segment::keywords);
    EXPECT_EQ(segments.count(), 1);
    EXPECT_EQ(CampaignsNavigation::rawValue(CampaignsNavigation::Segment::keywords), "Keywords");

    SignalLog filters(model.filters(), &CampaignsFilters::filtersChanged);
    // Setting the filters already in force is no change and raises no signal.
    model.filters()->setFilters(CampaignsFilters::defaultFilters());
    EXPECT_EQ(filters.count(), 0);
}

TEST(CampaignsStateTest, KeyRangeFallsBackToNowForAnUnreadableDay) {
    const TimePoint now = *Days::parse("2026-03-04");
    // Only the end day cannot be read. The start keeps its own date and the end alone takes the
    // time passed in, so the range runs from 2 January to 4 March.
    const CampaignsTree::Key key{"2026-01-02", "soon"};
    const DayRange range = key.range(now);
    EXPECT_EQ(Days::string(range.start), "2026-01-02");
    EXPECT_EQ(range.end, now);
}

}  // namespace
}  // namespace zentor
