/*
 * Sets spend against revenue and proceeds and turns the results into texts, levels and a bar
 * fraction. Nothing is cached: each figure is worked out from the public fields when asked for, so
 * a changed field shows at once. An empty optional means "not computable"; it passes from the
 * differences and ratios to the levels, which stay empty, and to the amount and ratio texts, which
 * show a dash. The bar and its level prefer the net figures and fall back to the gross ones.
 */
#include "ZentorCore/drill/ReturnMetrics.h"

#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/platform/NumberText.h"

#include <algorithm>

namespace zentor {

namespace {

constexpr const char* dash = "—";

// The four-iterator std::equal also compares lengths, so "US" and "USD" differ. Only A to Z are
// folded, whatever the locale.
bool sameCodeIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool isPositive(const Decimal& value) { return value > Decimal(0); }

}  // namespace

// The parameters hide the fields of the same name. By the last initializer the spendCurrency
// parameter has been moved from, so the fallback must read this->spendCurrency, which is set first
// because it is declared first.
ReturnMetrics::ReturnMetrics(Decimal spend, std::optional<Decimal> revenue, std::optional<Decimal> proceeds,
                             std::optional<std::string> spendCurrency, std::optional<std::string> revenueCurrency)
    : spend(std::move(spend)),
      revenue(std::move(revenue)),
      proceeds(std::move(proceeds)),
      spendCurrency(std::move(spendCurrency)),
      revenueCurrency(revenueCurrency ? std::move(revenueCurrency) : this->spendCurrency) {}

bool currencyCodesAgree(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a || !b) return true;
    return sameCodeIgnoringCase(*a, *b);
}

bool ReturnMetrics::currenciesAgree() const { return currencyCodesAgree(spendCurrency, revenueCurrency); }

std::optional<Decimal> ReturnMetrics::profit() const {
    if (!revenue || !currenciesAgree()) return std::nullopt;
    return *revenue - spend;
}

std::optional<Decimal> ReturnMetrics::netProfit() const {
    if (!proceeds || !currenciesAgree()) return std::nullopt;
    return *proceeds - spend;
}

// Needs no currency test, since both amounts are in revenueCurrency.
std::optional<Decimal> ReturnMetrics::appleCut() const {
    if (!revenue || !proceeds) return std::nullopt;
    return *revenue - *proceeds;
}

// Zero revenue gives no ratio rather than 0, and the spend test keeps the division from a zero
// divisor. Revenue 100 on spend 40 gives 2.5.
std::optional<double> ReturnMetrics::roas() const {
    if (!hasRevenue() || !isPositive(spend) || !currenciesAgree()) return std::nullopt;
    return (*revenue / spend).toDouble();
}

// Revenue must be positive but proceeds need not be: revenue 100, proceeds 0 and spend 50 give 0,
// not an empty result.
std::optional<double> ReturnMetrics::netRoas() const {
    if (!hasRevenue() || !proceeds || !isPositive(spend) || !currenciesAgree()) return std::nullopt;
    return (*proceeds / spend).toDouble();
}

// ROAS counts only when net ROAS is empty. With spend 100, revenue 120 and proceeds 90 the ratio
// is 0.9, so this is false although ROAS is 1.2.
bool ReturnMetrics::overflows() const {
    double ratio = netRoas().value_or(roas().value_or(0));
    return ratio > 1;
}

bool ReturnMetrics::hasRevenue() const { return revenue && isPositive(*revenue); }

// Answers for zero revenue, where roas() is empty. A negative return counts as zero too, and false
// also covers "not computable", so it doesn't prove a positive return.
bool ReturnMetrics::returnIsZero() const {
    const auto& amount = proceeds ? proceeds : revenue;
    if (!amount || !isPositive(spend) || !currenciesAgree()) return false;
    return !isPositive(*amount / spend);
}

std::string ReturnMetrics::revenueText() const { return revenue ? formatMoney(*revenue, revenueCurrency) : dash; }

std::string ReturnMetrics::proceedsText() const { return proceeds ? formatMoney(*proceeds, revenueCurrency) : dash; }

std::string ReturnMetrics::appleCutText() const {
    auto cut = appleCut();
    return cut ? formatMoney(*cut, revenueCurrency) : dash;
}

std::string ReturnMetrics::signedAmountText(const std::optional<Decimal>& amount) const {
    if (!amount) return dash;
    // The sign is written apart from the magnitude, which is why formatMoney gets the absolute
    // value.
    std::string sign = amount->isNegative() ? "\u2212" : "+";
    return sign + formatMoney(amount->abs(), spendCurrency ? spendCurrency : revenueCurrency);
}

std::string ReturnMetrics::profitText() const { return signedAmountText(profit()); }

std::string ReturnMetrics::netProfitText() const { return signedAmountText(netProfit()); }

std::string ReturnMetrics::roasText() const { return roasText(roas()); }

std::string ReturnMetrics::netRoasText() const { return roasText(netRoas()); }

std::string ReturnMetrics::roasText(std::optional<double> ratio) {
    if (!ratio) return dash;
    // The number of decimals is chosen before rounding, so 9.999 reads "10.00×" while 10 reads
    // "10.0×".
    return formatFixed(*ratio, *ratio >= 10 ? 1 : 2) + "\u00D7";
}

ReturnMetrics::Level ReturnMetrics::level(double roas) {
    if (roas >= 1) return Level::good;
    if (roas >= 0.5) return Level::partial;
    return Level::poor;
}

std::optional<ReturnMetrics::Level> ReturnMetrics::level() const {
    auto ratio = roas();
    if (!ratio) return std::nullopt;
    return level(*ratio);
}

std::optional<ReturnMetrics::Level> ReturnMetrics::netLevel() const {
    auto ratio = netRoas();
    if (!ratio) return std::nullopt;
    return level(*ratio);
}

std::optional<ReturnMetrics::Level> ReturnMetrics::barLevel() const {
    auto net = netLevel();
    return net ? net : level();
}

// Without the positive revenue test of roas(), a zero amount gives an empty bar (0) instead of no
// bar. Proceeds 30 on spend 40 give 0.75; 50 on 40 is cut to 1.
std::optional<double> ReturnMetrics::barFraction() const {
    const auto& amount = proceeds ? proceeds : revenue;
    if (!amount || !isPositive(spend) || !currenciesAgree()) return std::nullopt;
    return std::clamp((*amount / spend).toDouble(), 0.0, 1.0);
}

std::string ReturnMetrics::tooltip() const {
    std::string spent = formatMoney(spend, spendCurrency);
    if (!revenue) return "Spent " + spent + "; no RevenueCat data";
    if (!isPositive(*revenue)) return "Spent " + spent + ", no revenue attributed";

    std::string earned = formatMoney(*revenue, revenueCurrency);
    if (!proceeds) {
        // Revenue is positive from here on, so an empty ratio means that nothing was spent or that
        // the currencies differ; the spend test below tells the two apart.
        if (auto ratio = roas()) return "Spent " + spent + ", earned " + earned + " (" + roasText(ratio) + ")";
        if (!isPositive(spend)) return "Earned " + earned + ", nothing spent";
        // Spend and revenue in different currencies: both named, no ratio.
        return "Spent " + spent + ", earned " + earned;
    }
    std::string kept = formatMoney(*proceeds, revenueCurrency);
    if (auto ratio = netRoas()) {
        return "Spent " + spent + ", earned " + earned + ", you keep " + kept + " (" + roasText(ratio) + ")";
    }
    if (!isPositive(spend)) return "Earned " + earned + ", you keep " + kept + ", nothing spent";
    return "Spent " + spent + ", earned " + earned + ", you keep " + kept;
}

}  // namespace zentor
