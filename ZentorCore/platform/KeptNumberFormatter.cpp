#include "ZentorCore/platform/KeptNumberFormatter.h"

#include <unicode/currunit.h>
#include <unicode/locid.h>

#include <map>
#include <string>
#include <utility>

namespace zentor {

namespace {

namespace number = icu::number;

// Locale name and currency code (empty: the grouped integer) to the formatter. Few locales and
// currencies show in one run; the limit only guards against a run that cycles through many.
using Kept = std::map<std::pair<std::string, std::string>, number::LocalizedNumberFormatter>;

Kept& kept() {
    thread_local Kept formatters;
    return formatters;
}

const number::LocalizedNumberFormatter* keptFormatter(std::string_view currencyCode) {
    constexpr std::size_t keptLimit = 64;
    const icu::Locale& locale = icu::Locale::getDefault();
    std::pair<std::string, std::string> key{locale.getName(), std::string(currencyCode)};
    Kept& formatters = kept();
    if (const auto found = formatters.find(key); found != formatters.end()) return &found->second;
    auto formatter = number::NumberFormatter::withLocale(locale);
    if (!currencyCode.empty()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::CurrencyUnit unit(icu::StringPiece(currencyCode.data(), static_cast<int32_t>(currencyCode.size())),
                                     status);
        if (U_FAILURE(status)) return nullptr;
        formatter = formatter.unit(unit).precision(number::Precision::fixedFraction(2));
    }
    if (formatters.size() >= keptLimit) formatters.clear();
    return &formatters.emplace(std::move(key), std::move(formatter)).first->second;
}

}  // namespace

const number::LocalizedNumberFormatter* keptMoneyFormatter(std::string_view currencyCode) {
    if (currencyCode.empty()) return nullptr;
    return keptFormatter(currencyCode);
}

const number::LocalizedNumberFormatter& keptIntegerFormatter() { return *keptFormatter({}); }

}  // namespace zentor
