#pragma once

#include "ZentorCore/api/LenientJSON.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace zentor {

// Tolerant readers and writers of records that need the whole JSON type.

// Reads a nested record or list with `read`; any failure inside gives nothing.
template <typename Read>
auto decodeTolerant(const Json& object, std::string_view key, Read read) -> std::optional<decltype(read(object))> {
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
    if (!value.is_array()) throw JSONDecodingError(lenient::notAnArray);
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
