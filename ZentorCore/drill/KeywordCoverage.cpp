/*
 * Words the note that compares a campaign's keyword spend with its whole spend.
 */
#include "ZentorCore/drill/KeywordCoverage.h"

#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor::KeywordCoverage {

std::optional<std::string> note(const Decimal& keywordSpend, const Decimal& campaignSpend,
                                const std::optional<std::string>& currency) {
    auto cents = [](const Decimal& value) { return value.rounded(2, Decimal::RoundingMode::plain); };
    // Rounding first keeps fractions of a cent from raising the note: 9.998 against 10.00 gives
    // none, 9.99 does.
    if (!(cents(keywordSpend) < cents(campaignSpend))) return std::nullopt;
    return "Keywords cover " + formatMoney(keywordSpend, currency) + " of " + formatMoney(campaignSpend, currency) +
           "; the rest is search-match spend.";
}

}  // namespace zentor::KeywordCoverage
