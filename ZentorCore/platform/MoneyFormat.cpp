/*
 * Writes amounts through the locale's currency formatter and falls back to plain text when that
 * gives nothing. Both formatMoney overloads go through currencyText and differ in the fallback:
 * the one for a Decimal writes two decimals, the one for text returns the amount as it came.
 */
#include "ZentorCore/platform/MoneyFormat.h"

#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/KeptNumberFormatter.h"

namespace zentor {

namespace {

// The locale's currency text; none when ICU does not take the code.
std::optional<std::string> currencyText(const Decimal& value, std::string_view currency) {
    const icu::number::LocalizedNumberFormatter* formatter = keptMoneyFormatter(currency);
    if (!formatter) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::string exact = value.toString();
    const icu::number::FormattedNumber formatted =
        formatter->formatDecimal(icu::StringPiece(exact.data(), static_cast<int32_t>(exact.size())), status);
    // ICU calls do nothing once the status holds a failure, so the single check below covers both
    // formatting and conversion.
    const icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return std::nullopt;
    return toUTF8(text);
}

std::string joined(std::string_view amount, std::string_view currency) {
    std::string text(amount);
    text += ' ';
    text += currency;
    return text;
}

}  // namespace

std::string formatMoney(const Decimal& value, const std::optional<std::string>& currency) {
    // An empty code would otherwise get no formatter and end in joined, leaving a space after the
    // amount.
    if (!currency || currency->empty()) return value.toFixed(2);
    if (std::optional<std::string> text = currencyText(value, *currency)) return *std::move(text);
    return joined(value.toFixed(2), *currency);
}

std::string formatMoney(std::string_view amount, std::string_view currency) {
    const std::optional<Decimal> value = Decimal::parse(amount);
    if (!value) return joined(amount, currency);
    if (currency.empty()) return value->toFixed(2);
    if (std::optional<std::string> text = currencyText(*value, currency)) return *std::move(text);
    // Uses the amount's own text, so "5" stays "5" here where the Decimal overload would write
    // "5.00".
    return joined(amount, currency);
}

}  // namespace zentor
