/*
 * Parses a decimal text and passes its exact digits to a currency formatter from ICU. A failure at
 * any step falls back to the input texts joined by a space.
 */
#include "Zentor/look/MoneyFormat.h"

#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/KeptNumberFormatter.h"

namespace zentor {

namespace {

std::string unformatted(std::string_view amount, std::string_view currency) {
    std::string text(amount);
    text += ' ';
    text += currency;
    return text;
}

}  // namespace

std::string formatMoney(std::string_view amount, std::string_view currency) {
    const std::optional<Decimal> value = Decimal::parse(amount);
    if (!value) return unformatted(amount, currency);

    const icu::number::LocalizedNumberFormatter* formatter = keptMoneyFormatter(currency);
    if (!formatter) return unformatted(amount, currency);
    UErrorCode status = U_ZERO_ERROR;
    // Kept in a named string because StringPiece only points at the characters and doesn't own
    // them.
    const std::string exact = value->toString();
    const icu::number::FormattedNumber formatted =
        formatter->formatDecimal(icu::StringPiece(exact.data(), static_cast<int32_t>(exact.size())), status);
    const icu::UnicodeString text = formatted.toString(status);
    // ICU calls do nothing once the status holds a failure, so one check covers both steps.
    if (U_FAILURE(status)) return unformatted(amount, currency);
    return toUTF8(text);
}

}  // namespace zentor
