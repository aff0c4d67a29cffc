#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// Readers for the files the application writes itself (caches, snapshots). Unlike the
// tolerant readers of Apple's answers these fail: a required key that is missing or null,
// or any present value of the wrong JSON type, throws JSONDecodingError naming the key.
// An optional key that is missing or null reads as absent.
namespace StrictJSON {

const Json& requiredMember(const Json& object, std::string_view key);
// The member when present and not null, else nullptr. Throws when `object` is no object.
const Json* optionalMember(const Json& object, std::string_view key);

// Integers: a JSON integer within 64 bits, or a floating number with no fraction.
std::int64_t integer(const Json& value, std::string_view key);
double number(const Json& value, std::string_view key);
std::string string(const Json& value, std::string_view key);
bool boolean(const Json& value, std::string_view key);
// A JSON number as an exact decimal: integers exactly, other numbers through the shortest
// text that reads back as the same double (0.3 is written and read as 0.3).
Decimal decimal(const Json& value, std::string_view key);
const Json& array(const Json& value, std::string_view key);
const Json& object(const Json& value, std::string_view key);

std::int64_t requiredInt(const Json& object, std::string_view key);
double requiredNumber(const Json& object, std::string_view key);
std::string requiredString(const Json& object, std::string_view key);
bool requiredBool(const Json& object, std::string_view key);
Decimal requiredDecimal(const Json& object, std::string_view key);
const Json& requiredArray(const Json& object, std::string_view key);

std::optional<std::int64_t> optionalInt(const Json& object, std::string_view key);
std::optional<double> optionalNumber(const Json& object, std::string_view key);
std::optional<std::string> optionalString(const Json& object, std::string_view key);
std::optional<Decimal> optionalDecimal(const Json& object, std::string_view key);

// The JSON number for a decimal: an integer when the value is whole and fits 64 bits,
// else the double whose shortest text is the decimal's text.
Json decimalJson(const Decimal& value);

}  // namespace StrictJSON

}  // namespace zentor
