#pragma once

#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/HTTP.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace zentor {

using Json = nlohmann::json;

// Parses JSON text; throws JSONDecodingError (platform/Error.h) with the parser's description
// on failure.
Json parseJSON(std::string_view text);
Json parseJSON(const Bytes& bytes);

// Compact JSON text that never throws on invalid UTF-8 (it is replaced).
std::string dumpJSON(const Json& json);
// Pretty-printed with two spaces (keys are always sorted by the writer).
std::string dumpPrettyJSON(const Json& json);

}  // namespace zentor
