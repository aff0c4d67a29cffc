#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/KeywordCoverage.h"
#include "ZentorCore/drill/OrderedDrillRows.h"
#include "ZentorCore/drill/TotalsChoice.h"
#include "ZentorCore/drill/TotalsItem.h"
#include "ZentorCore/drill/TotalsTile.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zentor;

namespace {

class DrillTotalsTilesTest : public ::testing::Test {
    ScopedICULocale locale_{"en_US"};
};

Decimal totalsDec(const char* text) { return *Decimal::parse(text); }

DrillMetrics totalsMetrics(const char* spend, std::int64_t impressions, std::int64_t taps, std::int64_t installs) {
    return DrillMetrics{totalsDec(spend), "USD", impressions, taps, installs, installs};
}

AttributedMetrics attributedOf(std::optional<const char*> revenue, std::optional<const char*> proceeds,
                               std::optional<std::string> currency = std::nullopt) {
    AttributedMetrics a;
    if (revenue) a.revenue = totalsDec(*revenue);
    if (proceeds) a.proceeds = totalsDec(*proceeds);
    a.currency = std::move(currency);
    return a;
}

std::vector<std::string> tileIds(const std::vector<TotalsTile>& tiles) {
    std::vector<std::string> ids;
    for (const auto& tile : tiles) ids.push_back(tile.id);
    return ids;
}

const TotalsTile& tileNamed(const std::vector<TotalsTile>& tiles, const std::string& id) {
    for (const auto& tile : tiles) {
        if (tile.id == id) return tile;
    }
    throw std::runtime_error("no tile " + id);
}

using Ids = std::vector<std::string>;

}  // namespace

TEST(DrillFiltersTest, StatusAndCountryMatching) {
    EXPECT_EQ(rawValue(StatusFilter::onHold), "On hold");
    EXPECT_EQ(parseStatusFilter("Paused"), StatusFilter::paused);
    EXPECT_TRUE(matches(StatusFilter::all, RowState::onHold));
    EXPECT_FALSE(matches(StatusFilter::running, RowState::paused));

    DrillFilters us(StatusFilter::all, {"us"});
    EXPECT_EQ(us.countries(), (std::set<std::string>{"US"}));
    EXPECT_TRUE(us.isActive());
    EXPECT_TRUE(us.matchesCountries(std::vector<std::string>{"us", "de"}));
    EXPECT_FALSE(us.matchesCountries(std::vector<std::string>{"DE"}));
    EXPECT_FALSE(us.matchesCountries(std::nullopt));
    EXPECT_FALSE(us.matchesCountries(std::vector<std::string>{}));
    EXPECT_TRUE(DrillFilters().matchesCountries(std::nullopt));
    EXPECT_FALSE(DrillFilters().isActive());

    CampaignNode a, b, c;
    a.countries = std::vector<std::string>{"us", "DE"};
    b.countries = std::vector<std::string>{"de", "AT"};
    EXPECT_EQ(DrillFilters::countriesOf({a, b, c}), (Ids{"AT", "DE", "US"}));
}

TEST_F(DrillTotalsTilesTest, NoItemsGiveEmptyTotalsAndTheSpendTileAlone) {
    DrillTotals totals(std::vector<TotalsItem>{});
    EXPECT_EQ(totals, DrillTotals());
    EXPECT_EQ(tileIds(totals.moneyTiles()), Ids{"spend"});
    auto loading = totals.moneyTiles(true);
    EXPECT_EQ(tileIds(loading), (Ids{"spend", "revenue", "apple", "netProfit", "netRoas"}));
    EXPECT_TRUE(loading[1].isPlaceholder);
    EXPECT_EQ(loading[1].help, "Loading RevenueCat…");
    EXPECT_EQ(loading[4].value, "0.00×");
    auto funnel = totals.funnelTiles(true);
    EXPECT_EQ(tileIds(funnel), (Ids{"trials", "purchases"}));
    EXPECT_EQ(funnel[0].value, "000");
}

// A filter that leaves no rows still writes the zero spend in the account's currency.
TEST_F(DrillTotalsTilesTest, NoRowsWriteTheSpendInTheGivenCurrency) {
    const DrillTotals none(std::vector<TotalsItem>{}, std::string("USD"));
    ASSERT_EQ(tileIds(none.moneyTiles()), Ids{"spend"});
    EXPECT_EQ(none.moneyTiles()[0].value, "$0.00");
    // A row's own currency wins over the given one.
    const DrillTotals euro({{DrillMetrics{totalsDec("2"), "EUR", 0, 0, 0, 0}, std::nullopt, RowState::running}},
                           std::string("USD"));
    EXPECT_EQ(euro.metrics.currency, "EUR");

    TotalsChoice::Entity entity{totalsMetrics("100", 0, 0, 0), std::nullopt};
    const auto narrowed = TotalsChoice::choose(entity, std::vector<TotalsItem>{}, true);
    EXPECT_EQ(narrowed.totals.moneyTiles()[0].value, "$0.00");
}

TEST_F(DrillTotalsTilesTest, ProceedsNeedEveryRevenueRow) {
    std::vector<TotalsItem> items = {
        {totalsMetrics("20", 100, 10, 2), attributedOf("10", "7"), RowState::running},
        {totalsMetrics("5", 0, 0, 0), attributedOf("5", std::nullopt), RowState::paused},
        {totalsMetrics("1", 0, 0, 0), std::nullopt, RowState::running},
    };
    DrillTotals totals(items);
    EXPECT_EQ(totals.revenue, totalsDec("15"));
    EXPECT_FALSE(totals.proceeds);
    EXPECT_EQ(totals.metrics.spend, totalsDec("26"));
    EXPECT_EQ(totals.running, 2);
    EXPECT_EQ(totals.total, 3);
    EXPECT_EQ(tileIds(totals.moneyTiles()), (Ids{"spend", "revenue", "profit", "roas"}));
    EXPECT_EQ(tileNamed(totals.moneyTiles(), "profit").value, "\u2212$11.00");
    EXPECT_EQ(tileNamed(totals.moneyTiles(), "profit").tone, TotalsTile::Tone::bad);
}

TEST_F(DrillTotalsTilesTest, FirstNonEmptyCurrencyAndSumsThatStayAbsent) {
    AttributedMetrics withTrials = attributedOf(std::nullopt, std::nullopt, "");
    withTrials.trials = 3;
    std::vector<TotalsItem> items = {
        {DrillMetrics::zero(), attributedOf(std::nullopt, std::nullopt), RowState::running},
        {DrillMetrics::zero(), withTrials, RowState::running},
        {DrillMetrics::zero(), attributedOf("2", "1", "EUR"), RowState::running},
    };
    DrillTotals totals(items);
    EXPECT_EQ(totals.revenueCurrency, "EUR");
    EXPECT_EQ(totals.trials, 3);
    EXPECT_FALSE(totals.purchases);
    EXPECT_EQ(totals.proceeds, totalsDec("1"));
    // Trials present without purchases: no loading placeholders.
    EXPECT_EQ(tileIds(totals.funnelTiles(true)), (Ids{"trials"}));
}

TEST_F(DrillTotalsTilesTest, NetTilesWithProceeds) {
    DrillTotals totals(totalsMetrics("100", 1000, 50, 10), attributedOf("300", "210", "USD"), 1, 1);
    auto tiles = totals.moneyTiles();
    EXPECT_EQ(tileIds(tiles), (Ids{"spend", "revenue", "apple", "netProfit", "netRoas"}));
    EXPECT_EQ(tileNamed(tiles, "apple").value, "$90.00");
    EXPECT_EQ(tileNamed(tiles, "apple").tone, TotalsTile::Tone::muted);
    EXPECT_EQ(tileNamed(tiles, "netProfit").value, "+$110.00");
    EXPECT_EQ(tileNamed(tiles, "netProfit").help,
              "What you keep (proceeds) minus spend. Before Apple's cut: +$200.00.");
    EXPECT_EQ(tileNamed(tiles, "netRoas").value, "2.10×");
    EXPECT_EQ(tileNamed(tiles, "netRoas").help,
              "Proceeds divided by spend; 1.00× is break-even. Before Apple's cut: 3.00×.");
    EXPECT_EQ(totals.isProfitable(), true);
    EXPECT_EQ(totals.appleCut(), totalsDec("90"));
}

TEST_F(DrillTotalsTilesTest, DisagreeingCurrenciesDropProfitAndRatios) {
    DrillTotals totals(totalsMetrics("100", 0, 0, 0), attributedOf("40", std::nullopt, "EUR"), 0, 0);
    EXPECT_FALSE(totals.profit());
    EXPECT_FALSE(totals.isProfitable());
    EXPECT_EQ(tileIds(totals.moneyTiles()), (Ids{"spend", "revenue"}));
    EXPECT_EQ(tileNamed(totals.moneyTiles(), "revenue").value, "€40.00");
}

TEST_F(DrillTotalsTilesTest, RoasTileTones) {
    struct Case {
        const char* revenue;
        TotalsTile::Tone tone;
    };
    for (const Case& c :
         {Case{"50", TotalsTile::Tone::warn}, Case{"49", TotalsTile::Tone::bad}, Case{"100", TotalsTile::Tone::good}}) {
        DrillTotals totals(totalsMetrics("100", 0, 0, 0), attributedOf(c.revenue, std::nullopt), 0, 0);
        EXPECT_EQ(tileNamed(totals.moneyTiles(), "roas").tone, c.tone) << c.revenue;
    }
}

TEST_F(DrillTotalsTilesTest, FunnelTilesFollowTheCounts) {
    struct Case {
        DrillMetrics metrics;
        Ids ids;
    };
    const std::vector<Case> cases = {
        {totalsMetrics("0", 0, 0, 0), {}},
        {totalsMetrics("5", 0, 0, 0), {"installs"}},
        {totalsMetrics("0", 0, 3, 0), {"taps", "t2i"}},
        {totalsMetrics("10", 12345, 100, 4), {"impressions", "taps", "ttr", "installs", "t2i", "cpi"}},
    };
    for (const auto& c : cases) {
        DrillTotals totals(c.metrics, std::nullopt, 0, 0);
        EXPECT_EQ(tileIds(totals.funnelTiles()), c.ids) << c.metrics.spend.toString();
    }
    DrillTotals full(totalsMetrics("10", 12345, 100, 4), std::nullopt, 0, 0);
    auto funnel = full.funnelTiles();
    EXPECT_EQ(tileNamed(funnel, "impressions").value, "12,345");
    EXPECT_EQ(tileNamed(funnel, "ttr").value, "0.8%");
    EXPECT_EQ(tileNamed(funnel, "t2i").value, "4%");
    EXPECT_EQ(tileNamed(funnel, "cpi").value, "$2.50");
    EXPECT_EQ(tileIds(full.tiles()).front(), "spend");
}

TEST(TotalsChoiceTest, Narrowing) {
    DrillFilters all;
    DrillFilters running(StatusFilter::running, {});
    DrillFilters germany(StatusFilter::all, {"DE"});
    EXPECT_TRUE(TotalsChoice::isNarrowed(" \t\u00A0", germany, all, true));
    EXPECT_FALSE(TotalsChoice::isNarrowed(" \t\u00A0", germany, all, false));
    EXPECT_TRUE(TotalsChoice::isNarrowed(" x ", all, all, false));
    EXPECT_TRUE(TotalsChoice::isNarrowed("", running, all, false));
    EXPECT_FALSE(TotalsChoice::isNarrowed("", running, running, false));
    EXPECT_FALSE(TotalsChoice::isNarrowed("", all, running, true));
    EXPECT_TRUE(TotalsChoice::isNarrowed("", DrillFilters(StatusFilter::running, {"us"}), running, true));
}

TEST(TotalsChoiceTest, EntityTotalsUnlessNarrowed) {
    TotalsChoice::Entity entity{totalsMetrics("100", 0, 0, 0), attributedOf("30", std::nullopt)};
    std::vector<TotalsItem> rows = {{totalsMetrics("40", 0, 0, 0), std::nullopt, RowState::running},
                                    {totalsMetrics("10", 0, 0, 0), std::nullopt, RowState::paused}};
    auto own = TotalsChoice::choose(entity, rows, false);
    EXPECT_FALSE(own.filtered);
    EXPECT_EQ(own.totals.metrics.spend, totalsDec("100"));
    EXPECT_EQ(own.totals.revenue, totalsDec("30"));
    EXPECT_EQ(own.totals.running, 1);
    EXPECT_EQ(own.totals.total, 2);

    auto shown = TotalsChoice::choose(entity, rows, true);
    EXPECT_TRUE(shown.filtered);
    EXPECT_EQ(shown.totals.metrics.spend, totalsDec("50"));
    EXPECT_FALSE(TotalsChoice::choose(std::nullopt, rows, false).filtered);
}

// A table's picked rows give the choice their items would: only the rows shown count.
TEST(TotalsChoiceTest, ATablesPickedRowsChooseAsTheirItemsDo) {
    const auto row = [](const char* spend, const char* status, const char* revenue) {
        DrillRow made;
        made.metrics = totalsMetrics(spend, 1, 2, 3);
        made.status = status;
        if (revenue) made.attributed = attributedOf(revenue, std::nullopt);
        return made;
    };
    const SharedDrillRows kept = std::make_shared<const std::vector<DrillRow>>(
        std::vector<DrillRow>{row("40", "ACTIVE", "12"), row("10", "PAUSED", nullptr), row("7.5", "ACTIVE", nullptr),
                              row("2", "ON_HOLD", "1.5")});
    TotalsChoice::Entity entity{totalsMetrics("100", 0, 0, 0), attributedOf("30", std::nullopt)};
    for (const OrderedDrillRows::Order& pick : {OrderedDrillRows::Order{}, OrderedDrillRows::Order{0, 1, 2, 3},
                                                OrderedDrillRows::Order{1, 3}, OrderedDrillRows::Order{0, 2}}) {
        const OrderedDrillRows shown(PickedDrillRows{kept, std::make_shared<const OrderedDrillRows::Order>(pick)});
        std::vector<TotalsItem> items;
        for (const DrillRow& picked : shown)
            items.push_back({picked.metrics, picked.attributed, rowStateOf(picked.status, picked.isPaused)});
        for (const bool narrowed : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(pick) + (narrowed ? " narrowed" : ""));
            EXPECT_EQ(TotalsChoice::choose(entity, shown, narrowed), TotalsChoice::choose(entity, items, narrowed));
            EXPECT_EQ(TotalsChoice::choose(std::nullopt, shown, narrowed),
                      TotalsChoice::choose(std::nullopt, items, narrowed));
        }
    }
}

TEST_F(DrillTotalsTilesTest, KeywordCoverageNoteComparesCents) {
    EXPECT_FALSE(KeywordCoverage::note(totalsDec("99.996"), totalsDec("100.004"), "USD"));
    EXPECT_FALSE(KeywordCoverage::note(totalsDec("120"), totalsDec("100"), "USD"));
    EXPECT_EQ(KeywordCoverage::note(totalsDec("80"), totalsDec("100"), "USD"),
              "Keywords cover $80.00 of $100.00; the rest is search-match spend.");
}

TEST(TotalsTileTest, PlaceholdersAndTones) {
    auto money = TotalsTile::placeholder("Spend", TotalsTile::Group::money);
    EXPECT_EQ(money, (TotalsTile{"Spend", "Spend", "$0.00", "Loading…", TotalsTile::Tone::neutral,
                                 TotalsTile::Group::money, true}));
    EXPECT_EQ(TotalsTile::placeholder("Taps", TotalsTile::Group::funnel).value, "000");
    EXPECT_EQ(toneOf(ReturnMetrics::Level::partial), TotalsTile::Tone::warn);
}
