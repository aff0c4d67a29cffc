#include "ZentorCore/bids/BidVerdict.h"

#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor {

namespace {

Decimal cents(const Money& money) { return money.value().rounded(2, Decimal::RoundingMode::plain); }

std::string moneyText(const Money& money) { return formatMoney(money.value(), money.currency); }

}  // namespace

bool BidVerdict::matches() const {
    if (readFailed || !actual) return false;
    return cents(requested) == cents(*actual);
}

std::string BidVerdict::text() const {
    const std::string message = appleMessage ? ": " + *appleMessage : std::string();
    if (readFailed) return "Could not re-read from Apple Ads to check" + message;
    // Apple's message belongs to a failed request; a bid that did change needs none.
    if (matches()) return "Changed to " + moneyText(requested);
    if (actual) return "Apple still shows " + moneyText(*actual) + message;
    return "Apple shows no own bid" + message;
}

EntryVerification BidVerdict::verification() const {
    if (readFailed) return EntryVerification::unknown;
    return matches() ? EntryVerification::verified : EntryVerification::different;
}

}  // namespace zentor
