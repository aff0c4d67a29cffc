/*
 * Reads typed values out of an nlohmann JSON tree and throws JSONDecodingError, naming the key,
 * when a value does not fit. The work is layered: requiredMember() and optionalMember() find a
 * member, the converters check and convert one value, and the required and optional functions
 * combine the two. Absence and null are treated alike, while a wrong type is an error even for
 * optional members. decimalJson() goes the other way, from Decimal to JSON.
 */
#include "ZentorCore/api/StrictJSON.h"

#include "ZentorCore/platform/NumberText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace zentor::StrictJSON {

namespace {

// Builds the shared message: key "bid" with "a number" gives "bid" in quotes followed by "is not a
// number." Being noreturn, it lets the converters end in this call without a return value.
[[noreturn]] void wrongType(std::string_view key, const char* expected) {
    throw JSONDecodingError("\"" + std::string(key) + "\" is not " + expected + ".");
}

}  // namespace

// The reference points into the object passed in, so that object must outlive it and stay
// unmodified while it is used.
const Json& requiredMember(const Json& object, std::string_view key) {
    if (!object.is_object()) throw JSONDecodingError("Expected an object holding \"" + std::string(key) + "\".");
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) throw JSONDecodingError("\"" + std::string(key) + "\" is missing.");
    return *it;
}

// Null covers a missing member and an explicit JSON null. Asking this of something that is not an
// object still throws, since that means the surrounding structure is wrong.
const Json* optionalMember(const Json& object, std::string_view key) {
    if (!object.is_object()) throw JSONDecodingError("Expected an object holding \"" + std::string(key) + "\".");
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::int64_t integer(const Json& value, std::string_view key) {
    // Has to precede the next test, because is_number_integer() is true for unsigned values as
    // well and get<int64_t>() would wrap a large one. 9223372036854775807 passes; one more is
    // refused.
    if (value.is_number_unsigned()) {
        auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            wrongType(key, "a 64-bit integer");
        }
        return static_cast<std::int64_t>(unsignedValue);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double number = value.get<double>();
        // A float is accepted when it has no fractional part: 12.0 and 1e3 give 12 and 1000, while
        // 12.5 falls through to the error, as does a value truncatedToInt() declines.
        if (std::isfinite(number) && std::trunc(number) == number) {
            if (auto whole = truncatedToInt(number)) return *whole;
        }
    }
    wrongType(key, "an integer");
}

double number(const Json& value, std::string_view key) {
    if (!value.is_number()) wrongType(key, "a number");
    // Integers are accepted too, but beyond 2^53 the conversion to double may round:
    // 9007199254740993 becomes 9007199254740992. Use decimal() or integer() where the exact value
    // matters.
    return value.get<double>();
}

std::string string(const Json& value, std::string_view key) {
    if (!value.is_string()) wrongType(key, "a string");
    return value.get<std::string>();
}

bool boolean(const Json& value, std::string_view key) {
    if (!value.is_boolean()) wrongType(key, "true or false");
    return value.get<bool>();
}

// Integers avoid the detour through double, so large amounts keep all their digits. A number
// Decimal cannot take ends in the same error as a value that is not a number.
Decimal decimal(const Json& value, std::string_view key) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            auto unsignedValue = value.get<std::uint64_t>();
            if (unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return Decimal(static_cast<std::int64_t>(unsignedValue));
            }
            // Above the signed range: its decimal digits are still exact text.
            char digits[24];
            // The largest unsigned value, 18446744073709551615, has 20 digits and fits the buffer.
            // to_chars writes no terminator, so the length comes from the returned end pointer.
            auto end = std::to_chars(digits, digits + sizeof digits, unsignedValue).ptr;
            if (auto parsed = Decimal::parse(std::string_view(digits, end - digits))) return *parsed;
        } else {
            return Decimal(value.get<std::int64_t>());
        }
    }
    if (value.is_number_float()) {
        if (auto exact = Decimal::fromDouble(value.get<double>())) return *exact;
    }
    wrongType(key, "a number");
}

// Checks the type and returns the same reference, so no elements are copied and the result lives
// as long as the tree it came from.
const Json& array(const Json& value, std::string_view key) {
    if (!value.is_array()) wrongType(key, "an array");
    return value;
}

const Json& object(const Json& value, std::string_view key) {
    if (!value.is_object()) wrongType(key, "an object");
    return value;
}

std::int64_t requiredInt(const Json& object, std::string_view key) { return integer(requiredMember(object, key), key); }
double requiredNumber(const Json& object, std::string_view key) { return number(requiredMember(object, key), key); }
std::string requiredString(const Json& object, std::string_view key) {
    return string(requiredMember(object, key), key);
}
bool requiredBool(const Json& object, std::string_view key) { return boolean(requiredMember(object, key), key); }
Decimal requiredDecimal(const Json& object, std::string_view key) { return decimal(requiredMember(object, key), key); }
const Json& requiredArray(const Json& object, std::string_view key) { return array(requiredMember(object, key), key); }

// Here and in the optional readers below, empty means absent or null. A present value of the wrong
// type throws rather than being passed off as missing.
std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key) {
    if (const Json* value = optionalMember(object, key)) return integer(*value, key);
    return std::nullopt;
}

std::optional<double> optionalNumber(const Json& object, std::string_view key) {
    if (const Json* value = optionalMember(object, key)) return number(*value, key);
    return std::nullopt;
}

std::optional<std::string> optionalString(const Json& object, std::string_view key) {
    if (const Json* value = optionalMember(object, key)) return string(*value, key);
    return std::nullopt;
}

std::optional<Decimal> optionalDecimal(const Json& object, std::string_view key) {
    if (const Json* value = optionalMember(object, key)) return decimal(*value, key);
    return std::nullopt;
}

// A whole amount is stored as a JSON integer, so 5 is written as 5 and not 5.0. Text with a
// decimal point, or a whole number parseInt() declines, is stored as a double and takes on its
// precision.
Json decimalJson(const Decimal& value) {
    std::string text = value.toString();
    if (text.find('.') == std::string::npos) {
        if (auto whole = parseInt(text)) return Json(*whole);
    }
    return Json(value.toDouble());
}

}  // namespace zentor::StrictJSON
