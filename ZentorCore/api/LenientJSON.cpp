#include "ZentorCore/api/LenientJSON.h"

#include "ZentorCore/platform/NumberText.h"

#include <nlohmann/json.hpp>

namespace zentor {

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    return &*it;
}

JSONScalar scalarOf(const Json& value) {
    JSONScalar scalar;
    switch (value.type()) {
        case Json::value_t::null: scalar.kind = JSONScalar::Kind::null; break;
        case Json::value_t::boolean:
            scalar.kind = JSONScalar::Kind::boolean;
            scalar.boolean = value.get<bool>();
            break;
        case Json::value_t::number_integer:
            scalar.kind = JSONScalar::Kind::signedInteger;
            scalar.signedInteger = value.get<std::int64_t>();
            break;
        case Json::value_t::number_unsigned:
            scalar.kind = JSONScalar::Kind::unsignedInteger;
            scalar.unsignedInteger = value.get<std::uint64_t>();
            break;
        case Json::value_t::number_float:
            scalar.kind = JSONScalar::Kind::floating;
            scalar.floating = value.get<double>();
            break;
        case Json::value_t::string:
            scalar.kind = JSONScalar::Kind::text;
            scalar.text = value.get_ref<const std::string&>();
            break;
        default: scalar.kind = JSONScalar::Kind::container; break;
    }
    return scalar;
}

std::optional<std::int64_t> lenientInt(const Json& value) { return lenient::toInt(scalarOf(value)); }
std::optional<std::string> lenientString(const Json& value) { return lenient::toString(scalarOf(value)); }
std::optional<double> lenientDouble(const Json& value) { return lenient::toDouble(scalarOf(value)); }
std::optional<bool> lenientBool(const Json& value) { return lenient::toBool(scalarOf(value)); }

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
    return value ? lenient::plainString(scalarOf(*value)) : std::nullopt;
}

std::optional<std::int64_t> decodePlainInt(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value ? lenient::plainInt(scalarOf(*value)) : std::nullopt;
}

std::optional<bool> decodePlainBool(const Json& object, std::string_view key) {
    const Json* value = member(object, key);
    return value ? lenient::plainBool(scalarOf(*value)) : std::nullopt;
}

std::string decodeStringOrEmpty(const Json& object, std::string_view key) {
    return decodeLenientString(object, key).value_or("");
}

std::int64_t decodeRequiredId(const Json& object, std::string_view key) {
    if (auto id = decodeLenientInt(object, key)) return *id;
    throw JSONDecodingError(std::string(key));
}

const Json& requireObject(const Json& value) {
    if (!value.is_object()) throw JSONDecodingError(lenient::notAnObject);
    return value;
}

}  // namespace zentor
