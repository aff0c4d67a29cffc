/*
 * Works out what the money card and the funnel card show from one set of look numbers. The profit
 * tile steers the money side: its presence and placeholder state decide the headline, the bar and
 * whether there are segments. Segments are computed first, then filtered to those above zero, and
 * the bar state follows from what is left. The funnel side copies the tiles that exist and adds a
 * tap rate computed from the raw counts.
 */
#include "ZentorCore/drill/BoldTotals.h"

#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/drill/ReturnMetrics.h"
#include "ZentorCore/platform/MoneyFormat.h"

#include <algorithm>

namespace zentor::BoldTotals {

namespace {

// The one choice of profit tile, shared by the headline, the segments and the bar so that they
// agree on which profit is meant.
std::optional<TotalsTile> profitTile(const LookNumbers& numbers) { return numbers.tile({"netProfit", "profit"}); }

}  // namespace

std::vector<Segment> segments(const LookNumbers& numbers) {
    const std::optional<TotalsTile> profit = profitTile(numbers);
    if (!profit || profit->isPlaceholder) return {};
    const DrillTotals& totals = numbers.totals;
    // Segment texts use the revenue's currency, falling back to the spend's when the revenue has
    // none.
    const std::optional<std::string> currency =
        totals.revenueCurrency ? totals.revenueCurrency : totals.metrics.currency;
    const Decimal& spend = totals.metrics.spend;
    auto segment = [&](const char* label, const Decimal& amount, SegmentColor color) {
        return Segment{label, amount.toDouble(), formatMoney(amount, currency), color};
    };

    const std::optional<Decimal> net = totals.netProfit();
    if (numbers.hasNetProfit() && net && totals.proceeds) {
        // A loss is split into what proceeds covered and the shortfall, negated to be a positive
        // weight: proceeds 70 and a net of -30 give 70 and 30.
        if (net->isNegative()) {
            return {segment("Covered by sales", *totals.proceeds, SegmentColor::goodFill),
                    segment("Not covered", -*net, SegmentColor::badFill)};
        }
        // Stays zero without revenue, and is held at zero when proceeds exceed revenue, so the
        // weight never goes negative.
        Decimal apple;
        if (totals.revenue) apple = std::max(Decimal(), *totals.revenue - *totals.proceeds);
        return {segment("Ad spend", spend, SegmentColor::accent), segment("Apple & tax", apple, SegmentColor::text3),
                segment("You keep", *net, SegmentColor::goodFill)};
    }

    if (!totals.revenue) return {};
    // Amounts in two known, differing currencies cannot be subtracted. If either currency is
    // unknown the split is still made.
    if (totals.revenueCurrency && totals.metrics.currency &&
        !currencyCodesAgree(totals.revenueCurrency, totals.metrics.currency))
        return {};
    // Without net numbers the split is revenue against spend: revenue 80 and spend 100 give a
    // gross of -20, shown as 80 covered and 20 not covered.
    const Decimal gross = *totals.revenue - spend;
    if (gross.isNegative()) {
        return {segment("Covered by sales", *totals.revenue, SegmentColor::goodFill),
                segment("Not covered", spend - *totals.revenue, SegmentColor::badFill)};
    }
    return {segment("Ad spend", spend, SegmentColor::accent), segment("Profit", gross, SegmentColor::goodFill)};
}

std::vector<Segment> shownSegments(const LookNumbers& numbers) {
    std::vector<Segment> shown = segments(numbers);
    // Written as a negated comparison so that a NaN amount is dropped along with zero and negative
    // ones.
    std::erase_if(shown, [](const Segment& s) { return !(s.amount > 0); });
    return shown;
}

std::vector<Stat> headline(const LookNumbers& numbers) {
    const std::optional<TotalsTile> spend = numbers.tile({"spend"});
    if (!spend) return {};
    const std::optional<TotalsTile> revenue = numbers.tile({"revenue"});
    if (const std::optional<TotalsTile> profit = profitTile(numbers)) {
        Tint tint = profit->tone == TotalsTile::Tone::bad ? Tint::bad : Tint::good;
        // Overrides the tone, since a profit still loading is neither good nor bad.
        if (profit->isPlaceholder) tint = Tint::primary;
        std::vector<Stat> stats{{*profit, profit->label, 30, tint}};
        if (revenue) stats.push_back({*revenue, revenue->label, 18, Tint::primary});
        if (const std::optional<TotalsTile> roas = numbers.tile({"netRoas", "roas"}))
            stats.push_back({*roas, numbers.hasNetProfit() ? "Return on ad spend" : "ROAS", 18, Tint::primary});
        return stats;
    }
    if (revenue) return {{*revenue, revenue->label, 30, Tint::primary}, {*spend, spend->label, 18, Tint::primary}};
    return {{*spend, spend->label, 30, Tint::primary}};
}

Bar bar(const LookNumbers& numbers) {
    const std::optional<TotalsTile> profit = profitTile(numbers);
    // Must come before the segment check: segments() is empty for a placeholder too, which would
    // otherwise read as no bar at all.
    if (profit && profit->isPlaceholder) return Bar::loadingTrack;
    return shownSegments(numbers).empty() ? Bar::none : Bar::segments;
}

std::vector<TotalsTile> funnelSteps(const LookNumbers& numbers) {
    std::vector<TotalsTile> steps;
    for (const char* id : {"impressions", "taps", "installs", "trials"})
        if (auto tile = numbers.funnelTile(id)) steps.push_back(*tile);
    return steps;
}

std::vector<FunnelFact> funnelFacts(const LookNumbers& numbers) {
    std::vector<FunnelFact> facts;
    if (auto cpi = numbers.funnelTile("cpi")) facts.push_back({"Cost per install", cpi->value, cpi->isPlaceholder});
    if (auto purchases = numbers.funnelTile("purchases"))
        facts.push_back({"Purchases", purchases->value, purchases->isPlaceholder});
    const DrillMetrics& m = numbers.totals.metrics;
    // One loading tile anywhere in the funnel holds back the tap rate, so it is not computed from
    // counts still being filled in.
    const bool loading = std::any_of(numbers.funnel.begin(), numbers.funnel.end(),
                                     [](const TotalsTile& tile) { return tile.isPlaceholder; });
    // The impressions check also prevents a division by zero. 30 taps on 1000 impressions pass
    // 0.03 to the formatter.
    if (m.impressions > 0 && !loading) {
        facts.push_back({"Tap rate",
                         MetricFormat::percent(static_cast<double>(m.taps) / static_cast<double>(m.impressions)),
                         false});
    }
    return facts;
}

}  // namespace zentor::BoldTotals
