#pragma once

#include "ZentorCore/platform/Decimal.h"

#include <optional>
#include <string>

namespace zentor {

// Two currency codes agree when either is absent or both are equal ignoring letter case.
bool currencyCodesAgree(const std::optional<std::string>& a, const std::optional<std::string>& b);

// What the Apple Ads spend of a row (or of a screen's totals) brought back according to
// RevenueCat: return on spend, profit, Apple's cut, their texts and the return bar. Amounts
// are exact decimals, ratios doubles. Spend and revenue are only set against each other when
// their currencies agree: either code absent, or both equal ignoring letter case.
class ReturnMetrics {
public:
    enum class Level { good, partial, poor };

    // An absent revenue currency takes the spend currency.
    ReturnMetrics(Decimal spend, std::optional<Decimal> revenue, std::optional<Decimal> proceeds,
                  std::optional<std::string> spendCurrency, std::optional<std::string> revenueCurrency);

    Decimal spend;
    std::optional<Decimal> revenue;
    std::optional<Decimal> proceeds;
    std::optional<std::string> spendCurrency;
    std::optional<std::string> revenueCurrency;

    bool currenciesAgree() const;

    std::optional<Decimal> profit() const;     // revenue − spend
    std::optional<Decimal> netProfit() const;  // proceeds − spend
    std::optional<Decimal> appleCut() const;   // revenue − proceeds, no currency test

    std::optional<double> roas() const;     // revenue / spend
    std::optional<double> netRoas() const;  // proceeds / spend, only with positive revenue
    bool overflows() const;                 // net ROAS (else ROAS, else 0) above 1

    bool hasRevenue() const;
    bool returnIsZero() const;

    std::string revenueText() const;
    std::string proceedsText() const;
    std::string appleCutText() const;
    std::string profitText() const;  // "+" or U+2212 then the magnitude; "—" when not computable
    std::string netProfitText() const;
    std::string roasText() const;
    std::string netRoasText() const;

    // "—" when absent, "%.1f×" from 10 up, else "%.2f×".
    static std::string roasText(std::optional<double> ratio);
    // 1 or more good, 0.5 or more partial, else poor.
    static Level level(double roas);

    std::optional<Level> level() const;
    std::optional<Level> netLevel() const;
    std::optional<Level> barLevel() const;  // of net ROAS when present, else of ROAS

    // Proceeds (else revenue) over spend, clamped to 0…1.
    std::optional<double> barFraction() const;
    std::string tooltip() const;

    friend bool operator==(const ReturnMetrics&, const ReturnMetrics&) = default;

private:
    std::string signedAmountText(const std::optional<Decimal>& amount) const;
};

}  // namespace zentor
