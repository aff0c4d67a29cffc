#include "Zentor/campaigns/rowmenu/DrillCopyText.h"

#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor {

namespace {

constexpr const char* missingValue = "\u2013";

// An API amount as a decimal; text that does not read counts as zero.
std::string apiMoneyText(const Money& money) {
    return formatMoney(Decimal::parse(money.amount).value_or(Decimal()), money.currency);
}

std::string optionalMoneyText(const std::optional<Decimal>& amount, const std::optional<std::string>& currency) {
    return amount ? formatMoney(*amount, currency) : missingValue;
}

std::string optionalCount(const std::optional<std::int64_t>& value) {
    return value ? MetricFormat::compact(*value) : missingValue;
}

}  // namespace

std::string copyText(DrillColumn column, const DrillRow& row, const DrillRowMask* mask, std::string_view localeId) {
    const auto& m = row.metrics;
    const auto& a = row.attributed;
    const ReturnMetrics returns = row.returnMetrics();
    const std::optional<std::string>& revenueCurrency = returns.revenueCurrency;
    auto rowMoney = [&](const Decimal& amount) { return formatMoney(amount, m.currency); };

    switch (column) {
        case DrillColumn::adGroup: return row.adGroupDisplayName(mask);
        case DrillColumn::status: return row.statusText();
        case DrillColumn::dailyBudget: return row.dailyBudget ? apiMoneyText(*row.dailyBudget) : missingValue;
        case DrillColumn::countries:
            return row.countries.empty() ? missingValue : CountryFormat::names(row.countries, localeId);
        case DrillColumn::spend: return rowMoney(m.spend);
        case DrillColumn::installs: return MetricFormat::compact(m.installs);
        case DrillColumn::cpi: return m.installs < 1 ? missingValue : rowMoney(m.spend / Decimal(m.installs));
        case DrillColumn::revenue: return optionalMoneyText(a ? a->revenue : std::nullopt, revenueCurrency);
        case DrillColumn::proceeds: return optionalMoneyText(a ? a->proceeds : std::nullopt, revenueCurrency);
        case DrillColumn::appleCut:
            if (!a || !a->revenue || !a->proceeds) return missingValue;
            return formatMoney(*a->revenue - *a->proceeds, revenueCurrency);
        case DrillColumn::netProfit: return returns.netProfitText();
        case DrillColumn::profit: return returns.profitText();
        case DrillColumn::returnBar:
        case DrillColumn::roas: return returns.roasText();
        case DrillColumn::netRoas: return returns.netRoasText();
        case DrillColumn::trials: return optionalCount(a ? a->trials : std::nullopt);
        case DrillColumn::purchases: return optionalCount(a ? a->purchases : std::nullopt);
        case DrillColumn::impressions: return MetricFormat::compact(m.impressions);
        case DrillColumn::taps: return MetricFormat::compact(m.taps);
        case DrillColumn::ttr:
            if (m.impressions < 1) return missingValue;
            return MetricFormat::percent(static_cast<double>(m.taps) / static_cast<double>(m.impressions));
        case DrillColumn::avgCPT: return m.taps < 1 ? missingValue : rowMoney(m.spend / Decimal(m.taps));
        case DrillColumn::match: return row.matchType;
        case DrillColumn::bid:
            if (!row.bid) return missingValue;
            return formatMoney(row.bid->amount, row.bid->currency) + (row.bidInherited ? "*" : "");
        case DrillColumn::rank: return row.rank ? "#" + std::to_string(*row.rank) : missingValue;
        case DrillColumn::share: return row.share;
    }
    return missingValue;
}

}  // namespace zentor
