#pragma once

#include "ZentorCore/api/LenientJSON.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace zentor {

// The member names of a JSON object, to check which keys a writer put out.
inline std::set<std::string> keysOf(const Json& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.insert(key);
    return keys;
}

}  // namespace zentor
