#include "ZentorCore/api/JSONValue.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/NumberText.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zentor {

nlohmann::json JSONValue::toJson() const {
    switch (kind()) {
        case Kind::string: return *asString();
        case Kind::int_: return *asInt();
        case Kind::double_: return *asDouble();
        case Kind::bool_: return *asBool();
        case Kind::array: {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& item : *asArray()) out.push_back(item.toJson());
            return out;
        }
        case Kind::object: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, item] : *asObject()) out[key] = item.toJson();
            return out;
        }
        case Kind::null: return nullptr;
    }
    return nullptr;
}

namespace {
// Deeper than any answer Apple sends; each level costs a stack frame here, so an answer nested
// a hundred thousand levels deep would otherwise end the process instead of failing to read.
constexpr int deepestNesting = 512;
}  // namespace

JSONValue JSONValue::fromJson(const nlohmann::json& json) { return fromJson(json, 0); }

JSONValue JSONValue::fromJson(const nlohmann::json& json, int depth) {
    if (depth > deepestNesting) throw JSONDecodingError("The data is nested too deeply.");
    switch (json.type()) {
        case nlohmann::json::value_t::null: return JSONValue();
        case nlohmann::json::value_t::boolean: return JSONValue(json.get<bool>());
        case nlohmann::json::value_t::number_integer: return JSONValue(json.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            auto value = json.get<std::uint64_t>();
            if (value <= static_cast<std::uint64_t>(INT64_MAX)) return JSONValue(static_cast<std::int64_t>(value));
            return number(static_cast<double>(value));
        }
        case nlohmann::json::value_t::number_float: {
            double value = json.get<double>();
            // A whole number written with a fraction (7.0) still reads as an integer.
            if (std::trunc(value) == value) {
                if (auto whole = truncatedToInt(value)) return JSONValue(*whole);
            }
            return number(value);
        }
        case nlohmann::json::value_t::string: return JSONValue(json.get<std::string>());
        case nlohmann::json::value_t::array: {
            Array items;
            items.reserve(json.size());
            for (const auto& item : json) items.push_back(fromJson(item, depth + 1));
            return JSONValue(std::move(items));
        }
        case nlohmann::json::value_t::object: {
            Object members;
            for (const auto& [key, item] : json.items()) members.emplace(key, fromJson(item, depth + 1));
            return JSONValue(std::move(members));
        }
        default: return JSONValue();
    }
}

std::string JSONValue::dump() const { return toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

Bytes JSONValue::bytes() const { return toBytes(dump()); }

}  // namespace zentor
