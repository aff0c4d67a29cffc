#include "ZentorCore/api/Money.h"

#include "ZentorCore/platform/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zentor {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

Decimal powerOfTen(int exponent) {
    if (exponent >= 0) return *Decimal::parse("1" + std::string(static_cast<std::size_t>(exponent), '0'));
    return *Decimal::parse("0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + "1");
}

}  // namespace

std::optional<Decimal> leadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    std::size_t integerDigits = i - digitsStart;
    std::size_t fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        std::size_t afterPoint = i + 1;
        while (afterPoint + fractionDigits < text.size() && isDigit(text[afterPoint + fractionDigits]))
            ++fractionDigits;
        if (integerDigits + fractionDigits > 0) i = afterPoint + fractionDigits;
    }
    if (integerDigits + fractionDigits == 0) return std::nullopt;
    std::string mantissa(text.substr(start, i - start));
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    if (mantissa.front() == '+') mantissa.erase(0, 1);
    if (!mantissa.empty() && (mantissa.front() == '.')) mantissa.insert(0, "0");
    if (mantissa.size() > 1 && mantissa[0] == '-' && mantissa[1] == '.') mantissa.insert(1, "0");
    std::optional<Decimal> value = Decimal::parse(mantissa);
    if (!value) return std::nullopt;

    // An exponent counts only when digits follow it.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
        std::size_t expStart = j;
        int exponent = 0;
        while (j < text.size() && isDigit(text[j])) {
            if (exponent < 1000) exponent = exponent * 10 + (text[j] - '0');
            ++j;
        }
        if (j > expStart) {
            if (negative) exponent = -exponent;
            // Beyond this the amount is not money; keep it finite and exact enough.
            if (exponent > 40 || exponent < -40) return exponent < 0 ? Decimal() : *value;
            *value = *value * powerOfTen(exponent);
        }
    }
    return value;
}

Decimal Money::value() const { return leadingDecimal(amount).value_or(Decimal()); }

std::string Money::format(const Decimal& value) { return formatFixed(value.toDouble(), 2); }

Money Money::fromJson(const Json& json) {
    requireObject(json);
    Money money;
    const Json* amount = member(json, "amount");
    money.amount = lenient::moneyAmount(amount ? scalarOf(*amount) : JSONScalar{});
    money.currency = decodePlainString(json, "currency").value_or("");
    return money;
}

Json Money::toJson() const { return Json{{"amount", amount}, {"currency", currency}}; }

}  // namespace zentor
