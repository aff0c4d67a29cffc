#include "Zentor/look/MoneyFormat.h"

#include <map>
#include <utility>

#include <unicode/currunit.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/platform/ICUText.h"

namespace zentor {

namespace {

std::string unformatted(std::string_view amount, std::string_view currency) {
    std::string text(amount);
    text += ' ';
    text += currency;
    return text;
}

// Building a formatter costs far more than formatting with it (ICU compiles a formatter that
// is used again), and a table formats thousands of amounts in a few currencies: one formatter
// per locale and currency, per thread.
const icu::number::LocalizedNumberFormatter& moneyFormatter(const icu::Locale& locale, const icu::CurrencyUnit& unit,
                                                            std::string_view currency) {
    thread_local std::map<std::pair<std::string, std::string>, icu::number::LocalizedNumberFormatter> formatters;
    std::pair<std::string, std::string> key(locale.getName(), std::string(currency));
    auto found = formatters.find(key);
    if (found == formatters.end()) {
        auto formatter = icu::number::NumberFormatter::withLocale(locale).unit(unit).precision(
            icu::number::Precision::fixedFraction(2));
        found = formatters.emplace(std::move(key), std::move(formatter)).first;
    }
    return found->second;
}

}  // namespace

std::string formatMoney(std::string_view amount, std::string_view currency) {
    const std::optional<Decimal> value = Decimal::parse(amount);
    if (!value) return unformatted(amount, currency);

    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(icu::StringPiece(currency.data(), static_cast<int32_t>(currency.size())), status);
    if (U_FAILURE(status)) return unformatted(amount, currency);

    // The locale is read at every call, so a change of the region shows in the next text.
    const auto& formatter = moneyFormatter(icu::Locale::getDefault(), unit, currency);
    const std::string exact = value->toString();
    const icu::number::FormattedNumber formatted =
        formatter.formatDecimal(icu::StringPiece(exact.data(), static_cast<int32_t>(exact.size())), status);
    const icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return unformatted(amount, currency);
    return toUTF8(text);
}

}  // namespace zentor
