/*
 * Turns a column, a row, the column context and the table's facts into the finished description of
 * one cell. cell() hands the column to columnCell, which picks a builder that fills in text,
 * colour, weight, opacity and help. Money and counts from RevenueCat pass through revenueCell,
 * which swaps the number for a spinner while the row waits; cell() may then replace the help. The
 * sort functions at the end stand apart and work out the key order after a header click. Nothing
 * is stored between calls.
 */
#include "Zentor/campaigns/table/DrillCell.h"
#include "Zentor/campaigns/table/DrillColumnContext.h"
#include "Zentor/look/CountryFlag.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/drill/BidiText.h"
#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"

#include <algorithm>

namespace zentor::DrillCells {

namespace {

double pausedOpacity(const DrillRow& row) { return row.isPaused ? 0.5 : 1; }

// The number text: one line, trailing, shrinking to 80%, at the paused opacity.
DrillCell numberText(std::string text, DrillCellColor color, std::string help, const DrillRow& row) {
    DrillCell cell;
    cell.text = std::move(text);
    cell.color = color;
    cell.help = std::move(help);
    cell.opacity = pausedOpacity(row);
    return cell;
}

// A plain line at the leading edge: ad group, countries, match type.
DrillCell leadingText(std::string text, DrillCellColor color, std::string help, const DrillRow& row) {
    DrillCell cell = numberText(std::move(text), color, std::move(help), row);
    cell.trailing = false;
    cell.shrinks = false;
    return cell;
}

std::string money(const Decimal& value, const std::optional<std::string>& currency) {
    return formatMoney(value, currency);
}

// Waiting needs both: a load under way and no numbers on the row yet. A row that already has them
// keeps showing them during a reload.
bool pending(const DrillRow& row, bool loadingMoney) { return loadingMoney && !row.attributed; }

// A missing count becomes a dash, while a known 0 is shown as a number.
std::string count(const std::optional<std::int64_t>& value) {
    if (!value.has_value()) return dash;
    return MetricFormat::compact(value.value());
}

std::string roasText(std::optional<double> ratio) { return ratio ? ReturnMetrics::roasText(ratio) : dash; }

// No level gives the neutral secondary colour here, whereas the delegate's bar paints a missing
// level red.
DrillCellColor levelColor(std::optional<ReturnMetrics::Level> level) {
    if (!level) return DrillCellColor::secondary;
    switch (*level) {
        case ReturnMetrics::Level::good: return DrillCellColor::good;
        case ReturnMetrics::Level::partial: return DrillCellColor::warn;
        case ReturnMetrics::Level::poor: return DrillCellColor::bad;
    }
    return DrillCellColor::secondary;
}

DrillCell budgetCell(const DrillRow& row) {
    std::string text = dash;
    if (row.dailyBudget) {
        // An amount that does not parse counts as zero and is shown in the budget's currency; the
        // dash is for rows without a budget.
        const Decimal amount = Decimal::parse(row.dailyBudget->amount).value_or(Decimal());
        text = money(amount, row.dailyBudget->currency);
    }
    return numberText(std::move(text), DrillCellColor::primary, "Daily budget of the campaign", row);
}

DrillCell countriesCell(const DrillRow& row) {
    std::string text;
    for (const std::string& code : row.countries) {
        if (!text.empty()) text += " ";
        text += CountryFlag::text(code).toStdString();
    }
    if (text.empty()) text = dash;
    return leadingText(std::move(text), DrillCellColor::primary, CountryFormat::names(row.countries, ""), row);
}

DrillCell adGroupCell(const DrillRow& row, const DrillRowMask* mask) {
    const std::string name = row.adGroupDisplayName(mask);
    // Text and help both come from the masked name, so hiding names covers the tooltip as well.
    // The drawn copy is isolated for bidirectional text; the help carries the bare name.
    DrillCell cell = leadingText(BidiText::isolate(name), DrillCellColor::secondary, name, row);
    cell.elideMiddle = true;
    return cell;
}

DrillCell statusCell(const DrillRow& row) {
    DrillCell cell;
    cell.kind = DrillCellKind::status;
    cell.text = row.status;
    // The state comes from the status and the pause flag together, while the text keeps the raw
    // status; the delegate makes the chip's label from both.
    cell.state = rowStateOf(row.status, row.isPaused);
    cell.opacity = pausedOpacity(row);
    cell.trailing = false;
    return cell;
}

// Spend divided by a count in decimal arithmetic; none below 1.
std::optional<Decimal> perUnit(const DrillRow& row, std::int64_t count) {
    // Keeps the division away from zero: 12.50 spent on 5 installs gives 2.50, on 0 installs
    // nothing, which perUnitCell shows as a dash.
    if (count < 1) return std::nullopt;
    return row.metrics.spend / Decimal(count);
}

DrillCell perUnitCell(const DrillRow& row, std::int64_t count, std::string help) {
    const std::optional<Decimal> value = perUnit(row, count);
    return numberText(value ? money(*value, row.metrics.currency) : dash, DrillCellColor::primary, std::move(help),
                      row);
}

DrillCell countCell(std::int64_t count, std::string helpPrefix, const DrillRow& row) {
    return numberText(MetricFormat::compact(count), DrillCellColor::primary, helpPrefix + MetricFormat::grouped(count),
                      row);
}

}  // namespace

DrillCell revenueCell(std::string text, const DrillRow& row, bool loadingMoney, DrillCellColor color) {
    DrillCell cell = numberText(std::move(text), color, {}, row);
    // The spinner drops the paused opacity, so it stands at full strength on a paused row too. The
    // text stays in the cell undrawn.
    if (pending(row, loadingMoney)) {
        cell.kind = DrillCellKind::loading;
        cell.opacity = 1;
    }
    return cell;
}

DrillCell spendCell(const DrillRow& row, const DrillColumnContext& context, AppLook look) {
    const double spend = row.spendValue();
    const std::string text = money(row.metrics.spend, row.metrics.currency);
    std::string help = "Spend";
    if (context.totalSpend > 0)
        help =
            "Spent " + text + ": " + MetricFormat::percent(spend / context.totalSpend) + " of the spend on this screen";
    DrillCell cell = numberText(text, DrillCellColor::primary, std::move(help), row);
    switch (look) {
        case AppLook::classic:
            cell.kind = DrillCellKind::spend;
            cell.weight = DrillCellWeight::semibold;
            // The classic bar measures against the total, the calm capsule against the largest
            // spend. With 50 spent, a total of 400 and a maximum of 200, the bar covers 0.125 of
            // the cell and the capsule is 44 × 0.25 = 11 points. Both shares are capped at 1, and
            // a zero total or maximum gives no mark.
            cell.spendFraction = context.totalSpend > 0 ? std::min(spend / context.totalSpend, 1.0) : 0;
            break;
        case AppLook::calm:
            cell.kind = DrillCellKind::spend;
            cell.weight = DrillCellWeight::semibold;
            // The delegate places the capsule by the text's full-size width, so a shrunken text
            // would leave a wrong gap beside it.
            cell.shrinks = false;
            cell.capsuleWidth = context.maxSpend > 0 ? capsuleFullWidth * std::min(spend / context.maxSpend, 1.0) : 0;
            cell.capsuleRoomText = context.maxSpendText;
            break;
        // Keeps the text kind, so the bold look gets neither bar nor capsule.
        case AppLook::bold: cell.weight = DrillCellWeight::bold; break;
    }
    return cell;
}

double capsuleLength(double capsuleWidth, double cellWidth, double widestText) {
    // 8 points between the capsule and the text.
    const double room = std::clamp(cellWidth - widestText - 8, 0.0, capsuleFullWidth);
    return capsuleWidth * room / capsuleFullWidth;
}

DrillCell profitCell(std::string text, const std::optional<Decimal>& value, const DrillRow& row, bool loadingMoney,
                     AppLook look) {
    // The value decides, not the text: without one, whatever text came in becomes a dash in the
    // secondary colour.
    if (!value) text = dash;
    DrillCell cell = revenueCell(std::move(text), row, loadingMoney, DrillCellColor::secondary);
    // Leaves before the bold look sets its kind, which would otherwise replace the spinner with a
    // pill or put a lone dash on one.
    if (cell.kind == DrillCellKind::loading || !value) return cell;
    // Zero is not negative, so breaking even counts as good.
    cell.color = value->isNegative() ? DrillCellColor::bad : DrillCellColor::good;
    if (look == AppLook::calm) cell.weight = DrillCellWeight::semibold;
    if (look == AppLook::bold) {
        cell.kind = DrillCellKind::profitPill;
        cell.weight = DrillCellWeight::bold;
    }
    return cell;
}

DrillCell returnMeterCell(const ReturnMetrics& returns) {
    DrillCell cell;
    // Starts as the dash cell; the early returns leave it so when there is no fraction, no amount
    // or no spend to divide by.
    cell.text = dash;
    cell.color = DrillCellColor::secondary;
    cell.help = returns.tooltip();
    if (!returns.barFraction()) return cell;
    // Proceeds win over revenue when both are known. Proceeds of 150 on 100 spent give a ratio of
    // 1.5.
    const std::optional<Decimal> value = returns.proceeds ? returns.proceeds : returns.revenue;
    if (!value || !(returns.spend > Decimal())) return cell;
    cell.kind = DrillCellKind::returnMeter;
    cell.text.clear();
    cell.ratio = (*value / returns.spend).toDouble();
    cell.zero = returns.returnIsZero();
    return cell;
}

DrillCell returnCell(const DrillRow& row, const DrillColumnContext& context, AppLook look) {
    const ReturnMetrics returns = row.returnMetrics();
    DrillCell cell;
    if (look != AppLook::classic) {
        cell = returnMeterCell(returns);
    } else {
        cell.help = returns.tooltip();
        // Asked before the fraction, so a return of zero gets the outlined bar whatever
        // barFraction answers.
        if (returns.returnIsZero()) {
            cell.kind = DrillCellKind::returnBar;
            cell.zero = true;
            cell.text = "0%";
            cell.color = DrillCellColor::bad;
        } else if (const std::optional<double> fraction = returns.barFraction()) {
            cell.kind = DrillCellKind::returnBar;
            cell.fraction = fraction;
            cell.level = returns.barLevel();
            // The net figure decides when there is one: net 0.9 beside gross 1.3 gets no plus.
            // Exactly 1.0, break-even, gets none either.
            const std::optional<double> ratio = returns.netRoas() ? returns.netRoas() : returns.roas();
            cell.plus = ratio && *ratio > 1.0;
            if (cell.plus) cell.text = "+";
        } else {
            cell.text = dash;
            cell.color = DrillCellColor::secondary;
        }
    }
    // Set here for both kinds of Return cell, since returnMeterCell does not see the row. A paused
    // row still waiting ends at 0.5 × 0.25 = 0.125; this column dims where the money columns show
    // a spinner.
    cell.opacity = pausedOpacity(row) * (pending(row, context.loadingMoney) ? 0.25 : 1);
    return cell;
}

// 0.02 of a 100-point bar would be 2 points and becomes 6. The result can exceed a bar narrower
// than 6, so the caller has to cap it.
double returnBarFill(double fraction, double barWidth) { return std::max(fraction * barWidth, 6.0); }

// The tip is joined on without a separator, so a non-empty one has to bring its own trailing
// space.
std::string rankNote(std::int64_t rank, const std::string& tip) {
    return tip + "Ranks #" + std::to_string(rank) + " in the App Store search for this keyword";
}

std::string notRankedNote(bool thisWeek) {
    const std::string w = thisWeek ? "day" : "week";
    return "Apple shows rank and share only for search terms with 10 or more impressions in that " + w +
           ". This one had fewer, or none that " + w + ".";
}

DrillCell bidCell(const DrillRow& row, const DrillCellFacts& facts) {
    DrillCell cell;
    cell.kind = DrillCellKind::bid;
    // Without a keyword table and a history both fields stay empty and no mark is drawn. The two
    // lookups are independent, so a cell may carry a note and a pending change at once.
    if (facts.kind.isKeywords() && facts.bidHistory) {
        cell.pending = facts.bidHistory->pending(row.entityId, facts.reportEnd);
        cell.bidNote = BidHistoryText::note(*facts.bidHistory, row.entityId, row.modifiedAt, row.createdAt, facts.now,
                                            facts.calendar,
                                            [](const Money& bid) { return formatMoney(bid.amount, bid.currency); });
    }
    // An inherited test bid keeps its star in the text, although the help then speaks of test
    // mode, which is checked first.
    cell.text = row.bid ? formatMoney(row.bid->amount, row.bid->currency) + (row.bidInherited ? "*" : "") : dash;
    cell.color = row.bidIsTest ? DrillCellColor::warn : DrillCellColor::primary;
    cell.help = row.bidIsTest      ? "Test mode: not sent to Apple Ads"
                : row.bidInherited ? "* Inherited from the ad group's default bid"
                                   : "Keyword bid";
    cell.opacity = pausedOpacity(row);
    return cell;
}

DrillCell rankCell(const DrillRow& row, const DrillColumnContext& context, const DrillCellFacts& facts) {
    const std::string daily = DailyShare::tooltip(row.daily, facts.dailyNewestDay);
    std::string help;
    // Three cases: a rank is known; none, with loading finished, so notRankedNote may say why; or
    // none while ranks still load. This week's numbers use the daily tooltip, except when loading
    // is done and the row has no daily data.
    if (row.rank)
        help = context.thisWeek ? daily : rankNote(*row.rank, context.rankTip);
    else if (!facts.rankLoading)
        help = context.thisWeek && row.daily ? daily : notRankedNote(context.thisWeek);
    else
        help = context.thisWeek
                   ? daily
                   : context.rankTip + "Not ranked: Apple only ranks search terms with 10+ impressions in the period";
    DrillCell cell = numberText(row.rank ? "#" + std::to_string(*row.rank) : dash,
                                row.rank ? DrillCellColor::primary : DrillCellColor::secondary, std::move(help), row);
    // Multiplied onto the paused opacity: a paused row with stale numbers ends at 0.25.
    if (context.staleDaily(row)) cell.opacity *= 0.5;
    return cell;
}

DrillCell shareCell(const DrillRow& row, const DrillColumnContext& context, const DrillCellFacts& facts) {
    // The share arrives as text, so a missing one is recognised by comparing with the dash; the
    // row has to use exactly that character.
    const bool none = row.share == dash;
    std::string help;
    // While ranks load, a dash keeps the general explanation, because it does not yet mean that
    // there were too few impressions.
    if (!none || facts.rankLoading) {
        help = context.thisWeek
                   ? DailyShare::tooltip(row.daily, facts.dailyNewestDay)
                   : context.rankTip + "Impression share: how often your ad showed when this keyword was searched";
    } else {
        help = context.thisWeek && row.daily ? DailyShare::tooltip(row.daily, facts.dailyNewestDay)
                                             : notRankedNote(context.thisWeek);
    }
    DrillCell cell =
        numberText(row.share, none ? DrillCellColor::secondary : DrillCellColor::primary, std::move(help), row);
    if (context.staleDaily(row)) cell.opacity *= 0.5;
    return cell;
}

namespace {

DrillCell columnCell(DrillColumn column, const DrillRow& row, const DrillColumnContext& context,
                     const DrillCellFacts& facts) {
    const ReturnMetrics returns = row.returnMetrics();
    const bool loading = context.loadingMoney;
    // revenueCell leaves the help empty, so it is put on afterwards, and a spinner carries the
    // column's explanation too.
    auto rc = [&](std::string text, DrillCellColor color, std::string help) {
        DrillCell cell = revenueCell(std::move(text), row, loading, color);
        cell.help = std::move(help);
        return cell;
    };
    auto rcMoney = [&](const std::optional<Decimal>& value) {
        return value ? money(*value, returns.revenueCurrency) : std::string(dash);
    };
    auto positive = [](const std::optional<Decimal>& value) {
        return value && *value > Decimal() ? DrillCellColor::good : DrillCellColor::secondary;
    };
    const std::optional<AttributedMetrics>& rcNumbers = row.attributed;
    // There is no default case: a new DrillColumn needs its own entry, or it falls through to the
    // empty text cell at the end.
    switch (column) {
        case DrillColumn::adGroup: return adGroupCell(row, facts.mask);
        case DrillColumn::status: return statusCell(row);
        case DrillColumn::dailyBudget: return budgetCell(row);
        case DrillColumn::countries: return countriesCell(row);
        case DrillColumn::spend: return spendCell(row, context, facts.look);
        case DrillColumn::installs: return countCell(row.metrics.installs, "Installs from taps: ", row);
        case DrillColumn::cpi:
            return perUnitCell(row, row.metrics.installs, "Cost per install: spend divided by installs");
        case DrillColumn::revenue:
            return rc(rcMoney(returns.revenue), positive(returns.revenue),
                      "Revenue attributed by RevenueCat; a dash means no data");
        case DrillColumn::proceeds:
            return rc(rcMoney(returns.proceeds), positive(returns.proceeds),
                      "Revenue after Apple's commission and taxes (RevenueCat proceeds)");
        case DrillColumn::appleCut:
            return rc(rcMoney(returns.appleCut()), DrillCellColor::secondary,
                      "Apple's commission plus sales tax/VAT, from RevenueCat proceeds");
        case DrillColumn::netProfit: {
            const std::string profitText = returns.profit() ? returns.profitText() : std::string(dash);
            DrillCell cell = profitCell(returns.netProfitText(), returns.netProfit(), row, loading, facts.look);
            cell.help = "What you keep (proceeds) minus spend. Before Apple's cut: " + profitText;
            return cell;
        }
        case DrillColumn::profit: {
            DrillCell cell = profitCell(returns.profitText(), returns.profit(), row, loading, facts.look);
            cell.help = "Revenue minus spend";
            return cell;
        }
        case DrillColumn::returnBar: return returnCell(row, context, facts.look);
        case DrillColumn::roas:
            return rc(roasText(returns.roas()), levelColor(returns.level()),
                      "Revenue divided by spend; 1.00\u00d7 is break-even");
        case DrillColumn::netRoas:
            return rc(roasText(returns.netRoas()), levelColor(returns.netLevel()),
                      "Proceeds divided by spend; 1.00\u00d7 is break-even");
        case DrillColumn::trials:
            return rc(count(rcNumbers ? rcNumbers->trials : std::nullopt), DrillCellColor::primary,
                      "Trials started from this Apple Ads row (RevenueCat)");
        case DrillColumn::purchases:
            return rc(count(rcNumbers ? rcNumbers->purchases : std::nullopt), DrillCellColor::primary,
                      "Paid conversions (RevenueCat)");
        case DrillColumn::impressions: return countCell(row.metrics.impressions, "", row);
        case DrillColumn::taps: return countCell(row.metrics.taps, "", row);
        case DrillColumn::ttr: {
            const std::int64_t impressions = row.metrics.impressions;
            // Below one impression the division is skipped. 5 taps in 200 impressions give 0.025;
            // dividing the integers themselves would give 0.
            return numberText(
                impressions < 1 ? dash : MetricFormat::percent(double(row.metrics.taps) / double(impressions)),
                DrillCellColor::primary, "Tap-through rate: taps divided by impressions", row);
        }
        case DrillColumn::avgCPT: return perUnitCell(row, row.metrics.taps, "Average cost per tap");
        case DrillColumn::match: return leadingText(row.matchType, DrillCellColor::secondary, {}, row);
        case DrillColumn::bid: return bidCell(row, facts);
        case DrillColumn::rank: return rankCell(row, context, facts);
        case DrillColumn::share: return shareCell(row, context, facts);
    }
    return {};
}

}  // namespace

DrillCell cell(DrillColumn column, const DrillRow& row, const DrillColumnContext& context,
               const DrillCellFacts& facts) {
    // Made first, because the builders set their own help, which the shared-name reason then has
    // to replace. A cell still loading is left alone, as it shows no dash yet.
    DrillCell made = columnCell(column, row, context, facts);
    // A dash under a shared ad group name says why, rather than that RevenueCat had nothing.
    if (row.revenueNameShared && !row.attributed && DrillColumns::needsRevenueCat(column) &&
        made.kind != DrillCellKind::loading)
        made.help = sharedAdGroupNameReason;
    return made;
}

DrillSortKey sortComparator(std::optional<DrillColumn> column) { return DrillSortKey{column, true}; }

DrillSortOrder sortAfterClick(const DrillSortOrder& current, std::optional<DrillColumn> column) {
    // Clicking Spend in an empty order gives Spend forward, and a second click flips it. Clicking
    // Installs then gives Installs forward with the flipped Spend behind it. Clicking Spend once
    // more starts it forward again, since it no longer led.
    DrillSortKey first = sortComparator(column);
    if (!current.empty() && current.front().column == column) first.ascending = !current.front().ascending;
    // The column that led before breaks ties; further keys would seldom decide anything and
    // each costs a sort value for every row.
    DrillSortOrder order{first};
    // Skips the clicked column so that it cannot appear twice, then keeps the first other key with
    // its direction. The result holds one or two keys.
    for (const DrillSortKey& key : current) {
        if (key.column == column) continue;
        order.push_back(key);
        break;
    }
    return order;
}

}  // namespace zentor::DrillCells
