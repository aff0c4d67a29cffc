/*
 * Tests the filters and column choices that CampaignsModel keeps in its CampaignsFilters, mostly
 * over an in-memory defaults store. Column choices take two paths, and both are checked: texts
 * already stored are read into a new model, and setters update the model and write the texts back
 * under keys that ColumnLayout builds for each screen kind. Signal logs and write counts show that
 * a value equal to the current one is not announced or stored again.
 */
#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "ZentorCore/drill/ColumnLayout.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "app/campaigns/model/StoredPreferences.h"
#include "app/helpers/AppFakes.h"
#include "app/helpers/QtWait.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

namespace zentor::test {
namespace {

using enum DrillColumn;

TEST(CampaignsFiltersTest, ColumnTextsAreReadPerKind) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    // The version mark decides whether a column text counts. With it, an empty list means that no
    // columns were chosen; without it, the text is ignored and the kind has no choice of its own.
    defaults->set(ColumnLayout::prefsKey(DrillScreenKind::campaigns), "v2:");
    defaults->set(ColumnLayout::prefsKey(DrillScreenKind::adGroups), "spend,taps");  // no version
    defaults->set(ColumnLayout::hiddenKey(DrillScreenKind::campaigns), "");
    defaults->set(ColumnLayout::orderKey(DrillScreenKind::keywords), "taps,spend");  // no version
    // Widths need no version mark: this text is read as it stands, unlike the order text above it.
    defaults->set(ColumnLayout::widthsKey(DrillScreenKind::keywords), "spend:120");
    defaults->set("hidePaused", true);
    defaults->set("campaignsHidePaused", true);
    defaults->set("campaignsHiddenColumns", "spend");

    // The model is built only after every text is in place, since the checks below are about what
    // it picks up from the store.
    CampaignsModel model(withDefaults(defaults));
    EXPECT_EQ(model.filters()->chosenColumns(DrillScreenKind::campaigns), std::set<DrillColumn>{})
        << "\"v2:\" is an empty set";
    EXPECT_EQ(model.filters()->chosenColumns(DrillScreenKind::adGroups), std::nullopt)
        << "no version: the defaults apply";
    EXPECT_EQ(model.filters()->columnHidden().count(DrillScreenKind::campaigns), 1u)
        << "an empty hidden text is an entry";
    EXPECT_EQ(model.filters()->columnHidden().count(DrillScreenKind::adGroups), 0u);
    EXPECT_EQ(model.filters()->savedOrder(DrillScreenKind::keywords), std::nullopt);
    EXPECT_EQ(model.filters()->savedWidths(DrillScreenKind::keywords), (std::map<DrillColumn, double>{{spend, 120}}));
    EXPECT_TRUE(model.filters()->savedWidths(DrillScreenKind::campaigns).empty());
    for (const char* legacy : {"hidePaused", "campaignsHidePaused", "campaignsHiddenColumns"})
        EXPECT_FALSE(defaults->value(legacy)) << legacy << " is removed";
}

TEST(CampaignsFiltersTest, DraggedWidthIsClampedRoundedAndStoredOnChange) {
    auto defaults = std::make_shared<CountingDefaults>();
    CampaignsModel model(withDefaults(defaults));
    SignalLog changed(model.filters(), &CampaignsFilters::columnWidthsChanged);
    const auto kind = DrillScreenKind::campaigns;

    model.filters()->setColumnWidth(spend, kind, 100.5);
    EXPECT_EQ(model.filters()->savedWidths(kind).at(spend), 101) << "halves round away from zero";
    EXPECT_EQ(storedText(*defaults, ColumnLayout::widthsKey(kind)), "spend:101");
    EXPECT_EQ(changed.count(), 1);

    // 100.6 rounds to 101, which is already saved from 100.5, so neither the store nor the signal
    // may move. The comparison is therefore made on the rounded width, not on the dragged one.
    const int writes = defaults->total();
    model.filters()->setColumnWidth(spend, kind, 100.6);
    EXPECT_EQ(defaults->total(), writes) << "the same whole width writes nothing";
    EXPECT_EQ(changed.count(), 1);

    // A width outside the column's own limits is not refused but saved as the nearest limit, here
    // the largest and then the smallest.
    model.filters()->setColumnWidth(spend, kind, 100000);
    EXPECT_EQ(model.filters()->savedWidths(kind).at(spend), ColumnLayout::maxWidth(spend));
    model.filters()->setColumnWidth(spend, kind, 1);
    EXPECT_EQ(model.filters()->savedWidths(kind).at(spend), ColumnLayout::minWidth(spend));
}

TEST(CampaignsFiltersTest, HidingAColumnNeverChosenSavesTheDefaultsWithoutIt) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    CampaignsModel model(withDefaults(defaults));
    const auto kind = DrillScreenKind::campaigns;
    std::set<DrillColumn> expected = ColumnLayout::defaults(kind, false);
    // If spend were not among the defaults, erasing it would change nothing and the test would
    // prove nothing.
    ASSERT_TRUE(expected.count(spend));
    expected.erase(spend);

    // No set is saved yet, so the first change has to start from the defaults: the whole remaining
    // set is stored, not just the one difference. The last argument matches the one given to
    // defaults() above, as both must start from the same set.
    model.filters()->setColumn(spend, false, kind, false);
    EXPECT_EQ(model.filters()->chosenColumns(kind), expected);
    EXPECT_EQ(storedText(*defaults, ColumnLayout::prefsKey(kind)), ColumnLayout::encode(expected));
    EXPECT_EQ(storedText(*defaults, ColumnLayout::hiddenKey(kind)), "spend");

    // Showing the column again undoes both records, adding it to the chosen set and taking it out
    // of the hidden one.
    model.filters()->setColumn(spend, true, kind, false);
    EXPECT_TRUE(model.filters()->chosenColumns(kind)->count(spend));
    EXPECT_EQ(storedText(*defaults, ColumnLayout::hiddenKey(kind)), "");
}

TEST(CampaignsFiltersTest, ResetClearsOneKindOnly) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    CampaignsModel model(withDefaults(defaults));
    // Two kinds get the same choices, so that the second can show what a reset of the first leaves
    // alone.
    for (DrillScreenKind kind : {DrillScreenKind::campaigns, DrillScreenKind::keywords}) {
        model.filters()->setColumn(taps, true, kind, true);
        model.filters()->setColumnWidth(spend, kind, 150);
        model.filters()->setColumnOrder({taps, spend}, kind);
    }
    SignalLog generation(model.filters(), &CampaignsFilters::widthsGenerationChanged);

    model.filters()->resetColumns(DrillScreenKind::campaigns);
    // The count goes from 0 to 1 through the reset alone; the two setColumnWidth calls above did
    // not raise it.
    EXPECT_EQ(model.filters()->widthsGeneration(), 1);
    EXPECT_EQ(generation.count(), 1);
    EXPECT_EQ(model.filters()->chosenColumns(DrillScreenKind::campaigns), std::nullopt);
    EXPECT_EQ(model.filters()->savedOrder(DrillScreenKind::campaigns), std::nullopt);
    EXPECT_TRUE(model.filters()->savedWidths(DrillScreenKind::campaigns).empty());
    // The keys must be gone, not merely blank, because an empty hidden text would still be read as
    // an entry.
    for (const std::string& key :
         {ColumnLayout::prefsKey(DrillScreenKind::campaigns), ColumnLayout::hiddenKey(DrillScreenKind::campaigns),
          ColumnLayout::orderKey(DrillScreenKind::campaigns), ColumnLayout::widthsKey(DrillScreenKind::campaigns)})
        EXPECT_FALSE(defaults->value(key)) << key;
    EXPECT_TRUE(model.filters()->chosenColumns(DrillScreenKind::keywords));
    EXPECT_TRUE(defaults->value(ColumnLayout::orderKey(DrillScreenKind::keywords)));
    EXPECT_EQ(model.filters()->savedWidths(DrillScreenKind::keywords).at(spend), 150);
}

TEST(CampaignsFiltersTest, OrderMergesIntoTheFullCatalogueOrder) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    CampaignsModel model(withDefaults(defaults));
    // Only two columns are named, but the saved order holds the kind's full list with taps still
    // ahead of spend.
    model.filters()->setColumnOrder({taps, spend}, DrillScreenKind::adGroups);
    const auto order = model.filters()->savedOrder(DrillScreenKind::adGroups);
    ASSERT_TRUE(order);
    EXPECT_EQ(*order, ColumnLayout::sanitizeOrder(*order, DrillScreenKind::adGroups)) << "every column once";
    // A column that is absent gets the list's size as its position, so a missing taps would fail
    // the comparison below.
    auto at = [&](DrillColumn column) { return std::find(order->begin(), order->end(), column) - order->begin(); };
    EXPECT_LT(at(taps), at(spend));
    EXPECT_EQ(ColumnLayout::parseOrder(storedText(*defaults, ColumnLayout::orderKey(DrillScreenKind::adGroups)),
                                       DrillScreenKind::adGroups),
              order);
}

TEST(CampaignsFiltersTest, StartsWithRunningRowsOfEveryCountryAndTellsOnlyAChange) {
    // Default dependencies are enough here, as filters are set and read without any stored
    // columns.
    CampaignsModel model(CampaignsDependencies{});
    EXPECT_EQ(model.filters()->filters(), CampaignsFilters::defaultFilters());
    EXPECT_EQ(model.filters()->filters().status(), StatusFilter::running);
    EXPECT_TRUE(model.filters()->filters().countries().empty());

    SignalLog filters(model.filters(), &CampaignsFilters::filtersChanged);
    // Setting the filters already in force stays silent. Of the two equal calls further down only
    // the first is a change, which leaves the count at 1.
    model.filters()->setFilters(CampaignsFilters::defaultFilters());
    EXPECT_EQ(filters.count(), 0);
    const DrillFilters pausedInTheUS(StatusFilter::paused, {"US"});
    model.filters()->setFilters(pausedInTheUS);
    model.filters()->setFilters(pausedInTheUS);
    EXPECT_EQ(model.filters()->filters(), pausedInTheUS);
    EXPECT_EQ(filters.count(), 1);
}

TEST(CampaignsFiltersTest, SavedColumnChoicesComeBackInANewModel) {
    auto defaults = std::make_shared<InMemoryDefaults>();
    const auto kind = DrillScreenKind::adGroups;
    {
        // The first model is destroyed at the end of this block, so the defaults store is all that
        // can carry the choices over to the second.
        CampaignsModel first(withDefaults(defaults));
        first.filters()->setColumn(taps, true, kind, true);
        first.filters()->setColumn(spend, false, kind, true);
        first.filters()->setColumnWidth(taps, kind, 150);
        first.filters()->setColumnOrder({taps, installs}, kind);
    }
    CampaignsModel second(withDefaults(defaults));
    // The expected set is worked out from the defaults, with taps added and spend removed, so it
    // holds whether or not taps is shown by default.
    std::set<DrillColumn> chosen = ColumnLayout::defaults(kind, true);
    chosen.insert(taps);
    chosen.erase(spend);
    EXPECT_EQ(second.filters()->chosenColumns(kind), chosen);
    // Only a column switched off is recorded as hidden; switching taps on leaves no trace here.
    EXPECT_EQ(second.filters()->columnHidden().at(kind), std::set<DrillColumn>{spend});
    EXPECT_EQ(second.filters()->savedWidths(kind), (std::map<DrillColumn, double>{{taps, 150}}));
    const auto order = second.filters()->savedOrder(kind);
    ASSERT_TRUE(order);
    auto at = [&](DrillColumn column) { return std::find(order->begin(), order->end(), column) - order->begin(); };
    EXPECT_LT(at(taps), at(installs));
    EXPECT_EQ(second.filters()->chosenColumns(DrillScreenKind::keywords), std::nullopt) << "other kinds untouched";
    // Loading saved widths does not count as a new generation.
    EXPECT_EQ(second.filters()->widthsGeneration(), 0);
}

}  // namespace
}  // namespace zentor::test
