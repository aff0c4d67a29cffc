#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// One JSON value as the lenient reading rules see it: its kind and, for a scalar, its
// content. Both JSON readers of the client (the DOM one and the fast one for large pages)
// describe a value this way, so the rules for Apple's uneven answers exist only once.
struct JSONScalar {
    enum class Kind { missing, null, boolean, signedInteger, unsignedInteger, floating, text, container };

    Kind kind = Kind::missing;
    bool boolean = false;
    std::int64_t signedInteger = 0;
    std::uint64_t unsignedInteger = 0;
    double floating = 0;
    std::string_view text;  // valid only as long as the document it points into

    bool isNumber() const {
        return kind == Kind::signedInteger || kind == Kind::unsignedInteger || kind == Kind::floating;
    }
    // Any number as a double, as the JSON reader would convert it.
    double numberAsDouble() const;
};

namespace lenient {

// The descriptions of a value that is not the container a record or list needs.
inline constexpr const char* notAnObject = "Expected to decode a dictionary but found something else.";
inline constexpr const char* notAnArray = "expected an array";

// Integer: whole numbers, numbers truncated toward zero, integer text, or number text
// truncated ("3.9" gives 3, "1e3" gives 1000). Out of the 64-bit range gives nothing.
std::optional<std::int64_t> toInt(const JSONScalar& value);
// Text; numbers as their digits or shortest text, flags as "true"/"false".
std::optional<std::string> toString(const JSONScalar& value);
// Number, or text read in full as a number.
std::optional<double> toDouble(const JSONScalar& value);
// Flag, or the texts "true"/"false" in any case. Numbers give nothing.
std::optional<bool> toBool(const JSONScalar& value);

// Exactly the named JSON type; anything else gives nothing (no conversion).
std::optional<std::string> plainString(const JSONScalar& value);
std::optional<std::int64_t> plainInt(const JSONScalar& value);
std::optional<bool> plainBool(const JSONScalar& value);

// A money amount: text as written, a number as its shortest text with a decimal point
// (5 gives "5.0"), anything else "0".
std::string moneyAmount(const JSONScalar& value);

}  // namespace lenient

}  // namespace zentor
