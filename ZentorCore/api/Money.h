#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Decimal.h"

#include <functional>
#include <string>

namespace zentor {

// An amount exactly as the API carries it. Equality is on the texts as they stand
// ("1.5" and "1.50" differ); numeric comparison goes through value().
struct Money {
    std::string amount;
    std::string currency;

    Money() = default;
    Money(std::string amount, std::string currency) : amount(std::move(amount)), currency(std::move(currency)) {}
    Money(const Decimal& value, std::string currency) : amount(format(value)), currency(std::move(currency)) {}

    // The amount read with "." as the decimal point: the longest leading number (an
    // exponent included), the rest ignored; zero when the text does not begin with one.
    Decimal value() const;

    // Two decimals, rounded as "%.2f" rounds the decimal's double (1.005 gives "1.00").
    static std::string format(const Decimal& value);

    friend bool operator==(const Money&, const Money&) = default;

    // "amount" as text, else a number's shortest text (always with a decimal point), else "0";
    // "currency" as text, else empty. Throws JSONDecodingError when not an object.
    static Money fromJson(const Json& json);
    Json toJson() const;
};

// The longest leading number of a text as an exact decimal ("12.5 USD" gives 12.5,
// "1e-05" gives 0.00001); nothing when the text does not begin with a number.
std::optional<Decimal> leadingDecimal(std::string_view text);

}  // namespace zentor

template <>
struct std::hash<zentor::Money> {
    std::size_t operator()(const zentor::Money& money) const noexcept {
        return std::hash<std::string>()(money.amount) * 31 + std::hash<std::string>()(money.currency);
    }
};
