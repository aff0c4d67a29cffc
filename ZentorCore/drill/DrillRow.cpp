#include "ZentorCore/drill/DrillRow.h"

#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/drill/StatusLabel.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/text/NameMasker.h"

#include <cctype>
#include <charconv>
#include <limits>

namespace zentor {

namespace {

constexpr double lowest = std::numeric_limits<double>::lowest();

double orMinusOne(const std::optional<Decimal>& value) { return value ? value->toDouble() : -1; }
double orMinusOne(const std::optional<double>& value) { return value ? *value : -1; }

// An amount as a strict decimal; text that does not read counts as zero.
double amountValue(const std::optional<Money>& money) {
    if (!money) return -1;
    return Decimal::parse(money->amount).value_or(Decimal()).toDouble();
}

}  // namespace

ReturnMetrics DrillRow::returnMetrics() const {
    return ReturnMetrics(metrics.spend, attributed ? attributed->revenue : std::nullopt,
                         attributed ? attributed->proceeds : std::nullopt, metrics.currency,
                         attributed ? attributed->currency : std::nullopt);
}

std::string DrillRow::displayName(const DrillRowMask* mask) const {
    if (!mask) return name;
    switch (level) {
        case Level::campaign: return mask->campaign(entityId, name);
        case Level::adGroup: return mask->adGroup(entityId, name);
        case Level::keyword: return mask->keyword(name);
    }
    return name;
}

std::string DrillRow::adGroupDisplayName(const DrillRowMask* mask) const {
    return mask ? mask->adGroup(adGroupId, adGroupName) : adGroupName;
}

std::string DrillRow::nameKey(const DrillRowMask* mask) const {
    return mask ? NameMasker::sortKey(displayName(mask)) : unicodeLowercased(name);
}

std::string DrillRow::adGroupKey(const DrillRowMask* mask) const {
    return mask ? NameMasker::sortKey(adGroupDisplayName(mask)) : unicodeLowercased(adGroupName);
}

std::string DrillRow::statusText() const { return statusWords(status); }

std::string DrillRow::countriesKey(std::string_view localeId) const {
    return unicodeLowercased(CountryFormat::names(countries, localeId));
}

double DrillRow::dailyBudgetValue() const { return amountValue(dailyBudget); }
double DrillRow::spendValue() const { return metrics.spend.toDouble(); }
double DrillRow::cpiValue() const { return orMinusOne(metrics.cpi()); }
double DrillRow::revenueValue() const { return orMinusOne(attributed ? attributed->revenue : std::nullopt); }
double DrillRow::proceedsValue() const { return orMinusOne(attributed ? attributed->proceeds : std::nullopt); }
double DrillRow::appleCutValue() const { return orMinusOne(returnMetrics().appleCut()); }

double DrillRow::netProfitValue() const {
    const std::optional<Decimal> value = returnMetrics().netProfit();
    return value ? value->toDouble() : lowest;
}

double DrillRow::profitValue() const {
    const std::optional<Decimal> value = returnMetrics().profit();
    return value ? value->toDouble() : lowest;
}

double DrillRow::returnValue() const { return orMinusOne(returnMetrics().barFraction()); }
double DrillRow::roasValue() const { return orMinusOne(returnMetrics().roas()); }
double DrillRow::netRoasValue() const { return orMinusOne(returnMetrics().netRoas()); }

std::int64_t DrillRow::trialsValue() const { return attributed && attributed->trials ? *attributed->trials : -1; }

std::int64_t DrillRow::purchasesValue() const {
    return attributed && attributed->purchases ? *attributed->purchases : -1;
}

double DrillRow::ttrValue() const { return orMinusOne(metrics.ttr()); }
double DrillRow::avgCPTValue() const { return orMinusOne(metrics.avgCPT()); }
double DrillRow::bidValue() const { return amountValue(bid); }

std::int64_t DrillRow::rankValue() const { return rank.value_or(std::numeric_limits<std::int64_t>::max()); }

double DrillRow::shareValue() const {
    const auto isNumeric = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t start = 0;
    while (start < share.size() && !isNumeric(share[start])) ++start;
    if (start == share.size()) return -1;
    std::size_t end = start;
    while (end < share.size() && (isNumeric(share[end]) || share[end] == '.')) ++end;
    double value = 0;
    const char* first = share.data() + start;
    const char* last = share.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error != std::errc() || stop != last) return -1;
    return value;
}

std::string DrillRow::idText(const DrillRowMask* mask) const {
    const std::string plain = std::to_string(entityId);
    if (!mask || !mask->idLabel) return plain;
    std::optional<std::string> label;
    switch (level) {
        case Level::campaign: label = mask->idLabel(MaskKind::campaign, plain); break;
        case Level::adGroup: label = mask->idLabel(MaskKind::adGroup, plain); break;
        case Level::keyword: label = mask->idLabel(MaskKind::keyword, name); break;
    }
    return label.value_or(plain);
}

}  // namespace zentor
