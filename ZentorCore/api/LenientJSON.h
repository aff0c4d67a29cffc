#pragma once

#include "ZentorCore/api/LenientRules.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/HTTP.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

using Json = nlohmann::json;

// The declarations here need only the forward declaration of the JSON type; files that read
// or build documents include <nlohmann/json.hpp> (or LenientJSONTemplates.h) themselves.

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

// A value as the lenient rules see it (LenientRules.h, where the rules themselves live).
JSONScalar scalarOf(const Json& value);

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

}  // namespace zentor
