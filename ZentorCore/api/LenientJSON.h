#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/HTTP.h"

namespace zentor {

using Json = nlohmann::json;

// A JSON answer or file that does not have the expected shape. The description is the
// reader's own short account ("id" for a missing identifier, "expected an object", ...).
class JSONDecodingError : public Error {
public:
    using Error::Error;
};

// Parses JSON text; throws JSONDecodingError with the parser's description on failure.
Json parseJSON(std::string_view text);
Json parseJSON(const Bytes& bytes);

// Compact JSON text that never throws on invalid UTF-8 (it is replaced).
std::string dumpJSON(const Json& json);
// Pretty-printed with two spaces (keys are always sorted by the writer).
std::string dumpPrettyJSON(const Json& json);

// Apple's answers are not uniform: numbers come as text, flags as text, fields come and go.
// These readers never fail; each gives nothing when nothing usable is there. `object` may be
// any JSON value: a non-object simply has no fields.

// Integer; whole numbers, numbers truncated toward zero, integer text, or number text
// truncated ("3.9" gives 3, "1e3" gives 1000).
std::optional<std::int64_t> decodeLenientInt(const Json& object, std::string_view key);
// Text; numbers as their digits or shortest text, flags as "true"/"false".
std::optional<std::string> decodeLenientString(const Json& object, std::string_view key);
// Number, or text read in full as a number.
std::optional<double> decodeLenientDouble(const Json& object, std::string_view key);
// Flag, or the texts "true"/"false" in any case. Numbers give nothing.
std::optional<bool> decodeLenientBool(const Json& object, std::string_view key);

// The same rules applied to one value rather than an object member.
std::optional<std::int64_t> lenientInt(const Json& value);
std::optional<std::string> lenientString(const Json& value);
std::optional<double> lenientDouble(const Json& value);
std::optional<bool> lenientBool(const Json& value);

// Exactly the named JSON type when present; any other type gives nothing (no conversion).
std::optional<std::string> decodePlainString(const Json& object, std::string_view key);
std::optional<std::int64_t> decodePlainInt(const Json& object, std::string_view key);
std::optional<bool> decodePlainBool(const Json& object, std::string_view key);

// Lenient text; absent gives the empty text.
std::string decodeStringOrEmpty(const Json& object, std::string_view key);

// The record's identifier under "id" by the lenient integer rule; throws JSONDecodingError("id")
// when there is none.
std::int64_t decodeRequiredId(const Json& object, std::string_view key = "id");

// Throws JSONDecodingError unless `value` is an object.
const Json& requireObject(const Json& value);

// The member under `key`, or nullptr when `object` is not an object or lacks it.
const Json* member(const Json& object, std::string_view key);

// Reads a nested record or list with `read`; any failure inside gives nothing.
template <typename Read>
auto decodeTolerant(const Json& object, std::string_view key, Read read)
    -> std::optional<decltype(read(object))> {
    const Json* value = member(object, key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    try {
        return read(*value);
    } catch (...) {
        return std::nullopt;
    }
}

// A JSON array read element by element with `read`; a non-array or a failing element throws.
template <typename Read>
auto readArray(const Json& value, Read read) -> std::vector<decltype(read(value))> {
    if (!value.is_array()) throw JSONDecodingError("expected an array");
    std::vector<decltype(read(value))> out;
    out.reserve(value.size());
    for (const auto& item : value) out.push_back(read(item));
    return out;
}

// Adds `value` under `key` only when it is present: absent optionals are left out, never null.
template <typename T>
void putOptional(Json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = *value;
}

}  // namespace zentor
