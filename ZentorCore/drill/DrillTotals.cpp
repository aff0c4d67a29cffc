/*
 * Adds drill rows into one total and turns that total into display tiles. Rows go one at a time
 * through Sum::add, and Sum::totals hands out a finished copy that later rows no longer change.
 * Ratios and profits are worked out on request from the stored sums, the profit and return figures
 * through ReturnMetrics. Absence carries meaning throughout: a RevenueCat number that no row
 * reported stays absent instead of becoming 0, and the tile builders choose their tiles by it.
 */
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/drill/ReturnMetrics.h"
#include "ZentorCore/drill/TotalsItem.h"
#include "ZentorCore/drill/TotalsTile.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor {

namespace {

// An absent value leaves the sum untouched, and the first present one starts it from 0. So absent,
// 3, absent gives 3, while a lone reported 0 gives a present 0, which still earns a tile later.
void addTo(std::optional<std::int64_t>& sum, const std::optional<std::int64_t>& value) {
    if (value) sum = sum.value_or(0) + *value;
}

void addTo(std::optional<Decimal>& sum, const std::optional<Decimal>& value) {
    if (value) sum = sum.value_or(Decimal()) + *value;
}

constexpr const char* loadingRevenueHelp = "Loading RevenueCat…";

// The closing false marks the tile as holding a real value; loadingTile passes true in that place.
TotalsTile moneyTile(std::string id, std::string label, std::string value, std::string help, TotalsTile::Tone tone) {
    return TotalsTile{
        std::move(id), std::move(label), std::move(value), std::move(help), tone, TotalsTile::Group::money, false};
}

TotalsTile funnelTile(std::string id, std::string label, std::string value, std::string help) {
    return TotalsTile{std::move(id),
                      std::move(label),
                      std::move(value),
                      std::move(help),
                      TotalsTile::Tone::neutral,
                      TotalsTile::Group::funnel,
                      false};
}

TotalsTile loadingTile(std::string id, std::string label, std::string value, TotalsTile::Group group) {
    return TotalsTile{
        std::move(id), std::move(label), std::move(value), loadingRevenueHelp, TotalsTile::Tone::neutral, group, true};
}

}  // namespace

// The parameter hides the member of the same name and has been moved from once the body runs, so
// the body must not read metrics. Without attributed numbers the five revenue-side fields keep
// their absent defaults.
DrillTotals::DrillTotals(DrillMetrics metrics, const std::optional<AttributedMetrics>& attributed, std::int64_t running,
                         std::int64_t total)
    : metrics(std::move(metrics)), running(running), total(total) {
    if (attributed) {
        trials = attributed->trials;
        purchases = attributed->purchases;
        revenue = attributed->revenue;
        proceeds = attributed->proceeds;
        revenueCurrency = attributed->currency;
    }
}

DrillTotals::DrillTotals(const std::vector<TotalsItem>& items, const std::optional<std::string>& currency) {
    Sum sum;
    for (const TotalsItem& item : items) sum.add(item.metrics, item.attributed, item.state);
    *this = sum.totals(currency);
}

// The row is counted before the early return, so one without RevenueCat numbers still adds to the
// metrics and to total. Paused and on-hold rows raise total but not running.
void DrillTotals::Sum::add(const DrillMetrics& metrics, const std::optional<AttributedMetrics>& attributed,
                           RowState state) {
    sum_.metrics.add(metrics);
    if (state == RowState::running) ++sum_.running;
    ++sum_.total;
    if (!attributed) return;
    addTo(sum_.trials, attributed->trials);
    addTo(sum_.purchases, attributed->purchases);
    addTo(sum_.revenue, attributed->revenue);
    addTo(sum_.proceeds, attributed->proceeds);
    // An empty currency is passed over so that a later row can still supply a usable one.
    if (!sum_.revenueCurrency && attributed->currency && !attributed->currency->empty())
        sum_.revenueCurrency = attributed->currency;
    // Remembers that the proceeds sum covers less than the revenue sum. With rows of revenue 100,
    // proceeds 70 and revenue 50, no proceeds, the sums are 150 and 70, and their difference of 80
    // would wrongly pass for Apple's cut.
    if (attributed->revenue && !attributed->proceeds) revenueWithoutProceeds_ = true;
}

// Works on a copy, so sum_ keeps its partial proceeds and its missing currency, and more rows may
// be added afterwards.
DrillTotals DrillTotals::Sum::totals(const std::optional<std::string>& currency) const {
    DrillTotals totals = sum_;
    if (!totals.metrics.currency || totals.metrics.currency->empty()) totals.metrics.currency = currency;
    if (revenueWithoutProceeds_) totals.proceeds.reset();
    return totals;
}

std::optional<Decimal> DrillTotals::cpi() const {
    if (metrics.installs <= 0) return std::nullopt;
    return metrics.spend / Decimal(metrics.installs);
}

// Both counts become double before dividing, since integer division would drop the fraction: 12
// installs from 48 taps is 0.25, not 0.
std::optional<double> DrillTotals::tapToInstall() const {
    if (metrics.taps <= 0) return std::nullopt;
    return static_cast<double>(metrics.installs) / static_cast<double>(metrics.taps);
}

// A missing revenue currency is taken to be the spend's, so revenue without a currency can still
// be compared with spend. The result is built anew on each call, so changes to the public fields
// show at once.
ReturnMetrics DrillTotals::returnMetrics() const {
    return ReturnMetrics(metrics.spend, revenue, proceeds, metrics.currency,
                         revenueCurrency ? revenueCurrency : metrics.currency);
}

std::optional<Decimal> DrillTotals::profit() const { return returnMetrics().profit(); }

std::optional<Decimal> DrillTotals::netProfit() const { return returnMetrics().netProfit(); }

std::optional<Decimal> DrillTotals::appleCut() const { return returnMetrics().appleCut(); }

std::optional<double> DrillTotals::roas() const { return returnMetrics().roas(); }

std::optional<double> DrillTotals::netRoas() const { return returnMetrics().netRoas(); }

// Breaking even counts as profitable. An absent result means the profit is unknown, so callers
// must tell it apart from false.
std::optional<bool> DrillTotals::isProfitable() const {
    auto difference = profit();
    if (!difference) return std::nullopt;
    return !difference->isNegative();
}

std::string DrillTotals::roasText(std::optional<double> ratio) { return ReturnMetrics::roasText(ratio); }

// Takes one of three shapes: spend alone (with placeholders while loading) when revenue is absent,
// figures before Apple's cut when only revenue is known, and net figures when proceeds are known
// too.
std::vector<TotalsTile> DrillTotals::moneyTiles(bool loadingRevenue) const {
    using Tone = TotalsTile::Tone;
    std::vector<TotalsTile> tiles;
    tiles.push_back(moneyTile("spend", "Spend", formatMoney(metrics.spend, metrics.currency),
                              "Money spent in this period", Tone::neutral));
    // Tests presence, not size: a reported revenue of 0 goes on to the real tiles. Once revenue is
    // known, loadingRevenue has no effect.
    if (!revenue) {
        if (loadingRevenue) {
            auto money = TotalsTile::Group::money;
            // The placeholders carry the ids of the tiles shown when revenue and proceeds are both
            // known, so ids changed there must change here too. Their values are fixed texts, not
            // computed amounts.
            tiles.push_back(loadingTile("revenue", "Revenue", "$0.00", money));
            tiles.push_back(loadingTile("apple", "Apple & tax", "$0.00", money));
            tiles.push_back(loadingTile("netProfit", "Net profit", "$0.00", money));
            tiles.push_back(loadingTile("netRoas", "Net ROAS", "0.00×", money));
        }
        return tiles;
    }

    ReturnMetrics returns = returnMetrics();
    tiles.push_back(moneyTile("revenue", "Revenue", formatMoney(*revenue, returns.revenueCurrency),
                              "Revenue from RevenueCat", returns.hasRevenue() ? Tone::good : Tone::neutral));
    if (!proceeds) {
        // Subtracting spend from revenue means something only in one currency. Revenue 80 against
        // spend 100 gives −20 and a bad tone; equal amounts give a good one.
        if (returns.currenciesAgree()) {
            bool loss = (*revenue - metrics.spend).isNegative();
            tiles.push_back(moneyTile("profit", "Profit", returns.profitText(), "Revenue minus spend",
                                      loss ? Tone::bad : Tone::good));
        }
        if (auto ratio = returns.roas()) {
            tiles.push_back(moneyTile("roas", "ROAS", ReturnMetrics::roasText(ratio),
                                      "Revenue divided by spend; 1.00× is break-even",
                                      toneOf(ReturnMetrics::level(*ratio))));
        }
        return tiles;
    }

    // Both amounts are in the revenue currency, so this tile needs no match with the spend's
    // currency. Revenue 100 with proceeds 70 shows 30.
    tiles.push_back(moneyTile("apple", "Apple & tax", formatMoney(*revenue - *proceeds, returns.revenueCurrency),
                              "Apple's commission plus sales tax/VAT, from RevenueCat proceeds", Tone::muted));
    // This shape has no separate profit tile, so the figure before the cut goes into the help
    // text. The tone follows the sign, with exactly 0 counted as good.
    if (auto net = netProfit()) {
        std::string help = "What you keep (proceeds) minus spend. Before Apple's cut: " + returns.profitText() + ".";
        tiles.push_back(moneyTile("netProfit", "Net profit", returns.netProfitText(), std::move(help),
                                  net->isNegative() ? Tone::bad : Tone::good));
    }
    if (auto ratio = returns.netRoas()) {
        std::string help = "Proceeds divided by spend; 1.00× is break-even. Before Apple's cut: " +
                           ReturnMetrics::roasText(returns.roas()) + ".";
        tiles.push_back(moneyTile("netRoas", "Net ROAS", ReturnMetrics::roasText(ratio), std::move(help),
                                  toneOf(ReturnMetrics::level(*ratio))));
    }
    return tiles;
}

std::vector<TotalsTile> DrillTotals::funnelTiles(bool loadingRevenue) const {
    std::vector<TotalsTile> tiles;
    if (metrics.impressions > 0) {
        tiles.push_back(funnelTile("impressions", "Impressions", MetricFormat::grouped(metrics.impressions),
                                   "Times your ads were shown"));
    }
    if (metrics.taps > 0) {
        tiles.push_back(funnelTile("taps", "Taps", MetricFormat::grouped(metrics.taps), "Taps on your ads"));
    }
    // Depends on impressions alone, so 500 impressions without a tap show a TTR of zero although
    // the taps tile is left out.
    if (auto ttr = metrics.ttr()) {
        tiles.push_back(
            funnelTile("ttr", "TTR", MetricFormat::percent(*ttr), "Tap-through rate: taps divided by impressions"));
    }
    // Zero installs are worth showing once money was spent: spend 20 with no installs gives a tile
    // reading 0, while no spend and no installs gives none.
    if (metrics.installs > 0 || metrics.spend > Decimal(0)) {
        tiles.push_back(
            funnelTile("installs", "Installs", MetricFormat::grouped(metrics.installs), "Installs from taps"));
    }
    if (auto share = tapToInstall()) {
        tiles.push_back(funnelTile("t2i", "Tap→install", MetricFormat::percent(*share), "Installs divided by taps"));
    }
    if (auto cost = cpi()) {
        tiles.push_back(funnelTile("cpi", "CPI", formatMoney(*cost, metrics.currency),
                                   "Cost per install: spend divided by installs"));
    }
    // Presence decides here, unlike the counts above: a reported 0 trials is shown as 0.
    if (trials) {
        tiles.push_back(funnelTile("trials", "Trials", MetricFormat::grouped(*trials),
                                   "Trials started from Apple Ads (RevenueCat)"));
    }
    if (purchases) {
        tiles.push_back(
            funnelTile("purchases", "Purchases", MetricFormat::grouped(*purchases), "Paid conversions (RevenueCat)"));
    }
    // Placeholders appear only when both numbers are missing. If one is known, the other is simply
    // left out, even while loading.
    if (!trials && !purchases && loadingRevenue) {
        tiles.push_back(loadingTile("trials", "Trials", "000", TotalsTile::Group::funnel));
        tiles.push_back(loadingTile("purchases", "Purchases", "000", TotalsTile::Group::funnel));
    }
    return tiles;
}

// Both builders run with their default of not loading, so no placeholder can appear in this list.
std::vector<TotalsTile> DrillTotals::tiles() const {
    auto all = moneyTiles();
    auto funnel = funnelTiles();
    all.insert(all.end(), funnel.begin(), funnel.end());
    return all;
}

}  // namespace zentor
