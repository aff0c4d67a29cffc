#include "ZentorCore/api/LenientRules.h"

#include "ZentorCore/platform/NumberText.h"

#include <cmath>
#include <limits>

namespace zentor {

double JSONScalar::numberAsDouble() const {
    switch (kind) {
        case Kind::signedInteger: return static_cast<double>(signedInteger);
        case Kind::unsignedInteger: return static_cast<double>(unsignedInteger);
        case Kind::floating: return floating;
        default: return 0;
    }
}

namespace lenient {

namespace {

// A JSON number as a whole 64-bit integer, when it is one.
std::optional<std::int64_t> wholeInteger(const JSONScalar& value) {
    switch (value.kind) {
        case JSONScalar::Kind::signedInteger: return value.signedInteger;
        case JSONScalar::Kind::unsignedInteger:
            if (value.unsignedInteger <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return static_cast<std::int64_t>(value.unsignedInteger);
            }
            return std::nullopt;
        case JSONScalar::Kind::floating:
            if (std::trunc(value.floating) == value.floating) return truncatedToInt(value.floating);
            return std::nullopt;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::int64_t> toInt(const JSONScalar& value) {
    if (value.isNumber()) {
        if (auto whole = wholeInteger(value)) return whole;
        return truncatedToInt(value.numberAsDouble());
    }
    if (value.kind == JSONScalar::Kind::text) {
        if (auto integer = parseInt(value.text)) return integer;
        if (auto number = parseDouble(value.text)) return truncatedToInt(*number);
    }
    return std::nullopt;
}

std::optional<std::string> toString(const JSONScalar& value) {
    if (value.kind == JSONScalar::Kind::text) return std::string(value.text);
    if (value.isNumber()) {
        if (auto whole = wholeInteger(value)) return formatInt(*whole);
        return formatShortest(value.numberAsDouble());
    }
    if (value.kind == JSONScalar::Kind::boolean) return value.boolean ? "true" : "false";
    return std::nullopt;
}

std::optional<double> toDouble(const JSONScalar& value) {
    if (value.isNumber()) return value.numberAsDouble();
    if (value.kind == JSONScalar::Kind::text) return parseDouble(value.text);
    return std::nullopt;
}

std::optional<bool> toBool(const JSONScalar& value) {
    if (value.kind == JSONScalar::Kind::boolean) return value.boolean;
    if (value.kind == JSONScalar::Kind::text) {
        std::string text(value.text);
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        if (text == "true") return true;
        if (text == "false") return false;
    }
    return std::nullopt;
}

std::optional<std::string> plainString(const JSONScalar& value) {
    if (value.kind == JSONScalar::Kind::text) return std::string(value.text);
    return std::nullopt;
}

std::optional<std::int64_t> plainInt(const JSONScalar& value) {
    if (value.isNumber()) return wholeInteger(value);
    return std::nullopt;
}

std::optional<bool> plainBool(const JSONScalar& value) {
    if (value.kind == JSONScalar::Kind::boolean) return value.boolean;
    return std::nullopt;
}

std::string moneyAmount(const JSONScalar& value) {
    if (value.kind == JSONScalar::Kind::text) return std::string(value.text);
    if (value.isNumber()) {
        std::string text = formatShortest(value.numberAsDouble());
        if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
        return text;
    }
    return "0";
}

}  // namespace lenient

}  // namespace zentor
