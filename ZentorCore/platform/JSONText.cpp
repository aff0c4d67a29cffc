/*
 * Wraps the JSON library so that its parse failures leave here as JSONDecodingError.
 */
#include "ZentorCore/platform/JSONText.h"

#include "ZentorCore/platform/NumberText.h"

#include <nlohmann/json.hpp>

namespace zentor {

Json parseJSON(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // Only the position: the parser's own text quotes the input, which may hold a secret.
        throw JSONDecodingError("The data isn't valid JSON (error at byte " +
                                formatInt(static_cast<std::int64_t>(error.byte)) + ").");
    } catch (const Json::exception&) {
        // Well-formed text can end here too: a number too large for a double, such as 1e999,
        // raises out_of_range and not parse_error.
        throw JSONDecodingError("The data isn't valid JSON.");
    }
}

Json parseJSON(const Bytes& bytes) {
    return parseJSON(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string dumpJSON(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string dumpPrettyJSON(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

}  // namespace zentor
