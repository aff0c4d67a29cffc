#include "ZentorCore/api/LenientJSON.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

Json parseJSON(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // Only the position: the parser's own text quotes the input, which may hold a secret.
        throw JSONDecodingError("The data isn't valid JSON (error at byte " + formatInt(static_cast<std::int64_t>(error.byte)) + ").");
    } catch (const Json::exception&) {
        throw JSONDecodingError("The data isn't valid JSON.");
    }
}

Json parseJSON(const Bytes& bytes) {
    return parseJSON(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string dumpJSON(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string dumpPrettyJSON(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    return &*it;
}

namespace {

// A JSON number as a whole 64-bit integer, when it is one.
std::optional<std::int64_t> wholeInteger(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(unsignedValue);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        if (std::trunc(number) == number) return truncatedToInt(number);
    }
    return std::nullopt;
}

double numberAsDouble(const Json& value) { return value.get<double>(); }

}  // namespace

std::optional<std::int64_t> lenientInt(const Json& value) {
    if (value.is_number()) {
        if (auto whole = wholeInteger(value)) return whole;
        return truncatedToInt(numberAsDouble(value));
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (auto integer = parseInt(text)) return integer;
        if (auto number = parseDouble(text)) return truncatedToInt(*number);
    }
    return std::nullopt;
}

std::optional<std::string> lenientString(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) {
        if (auto whole = wholeInteger(value)) return formatInt(*whole);
        return formatShortest(numberAsDouble(value));
    }
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return std::nullopt;
}

std::optional<double> lenientDouble(const Json& value) {
    if (value.is_number()) return numberAsDouble(value);
    if (value.is_string()) return parseDouble(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<bool> lenientBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        if (text == "true") return true;
        if (text == "false") return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> decodeLenientInt(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value ? lenientInt(*value) : std::nullopt;
}

std::optional<std::string> decodeLenientString(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value ? lenientString(*value) : std::nullopt;
}

std::optional<double> decodeLenientDouble(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value ? lenientDouble(*value) : std::nullopt;
}

std::optional<bool> decodeLenientBool(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value ? lenientBool(*value) : std::nullopt;
}

std::optional<std::string> decodePlainString(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (value && value->is_string()) return value->get<std::string>();
    return std::nullopt;
}

std::optional<std::int64_t> decodePlainInt(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (value && value->is_number()) return wholeInteger(*value);
    return std::nullopt;
}

std::optional<bool> decodePlainBool(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    if (value && value->is_boolean()) return value->get<bool>();
    return std::nullopt;
}

std::string decodeStringOrEmpty(const Json& object, std::string_view key) {
    return decodeLenientString(object, key).value_or("");
}

std::int64_t decodeRequiredId(const Json& object, std::string_view key) {
    if (auto id = decodeLenientInt(object, key)) return *id;
    throw JSONDecodingError(std::string(key));
}

const Json& requireObject(const Json& value) {
    if (!value.is_object()) throw JSONDecodingError("Expected to decode a dictionary but found something else.");
    return value;
}

}  // namespace zentor
