#pragma once

#include "ZentorCore/platform/HTTP.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace zentor {

// A JSON document as a value: request bodies, filter conditions and the free-form parts of
// Apple's answers. int and double are distinct cases: int 1 is not double 1.0.
class JSONValue {
public:
    using Array = std::vector<JSONValue>;
    using Object = std::map<std::string, JSONValue>;
    struct Null {
        friend bool operator==(Null, Null) { return true; }
    };
    enum class Kind { string, int_, double_, bool_, array, object, null };

    JSONValue() : value_(Null{}) {}
    JSONValue(std::string text) : value_(std::move(text)) {}              // NOLINT: literal form
    JSONValue(const char* text) : value_(std::string(text)) {}            // NOLINT: literal form
    JSONValue(int number) : value_(static_cast<std::int64_t>(number)) {}  // NOLINT: literal form
    JSONValue(std::int64_t number) : value_(number) {}                    // NOLINT: literal form
    JSONValue(bool flag) : value_(flag) {}                                // NOLINT: literal form
    JSONValue(Array items) : value_(std::move(items)) {}                  // NOLINT: literal form
    JSONValue(Object members) : value_(std::move(members)) {}             // NOLINT: literal form

    // Doubles have no literal form on purpose; they are always made explicitly.
    static JSONValue number(double value) {
        JSONValue out;
        out.value_ = value;
        return out;
    }
    static JSONValue null() { return JSONValue(); }
    static JSONValue array(Array items) { return JSONValue(std::move(items)); }
    static JSONValue object(Object members) { return JSONValue(std::move(members)); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return kind() == Kind::null; }
    const std::string* asString() const { return std::get_if<std::string>(&value_); }
    const std::int64_t* asInt() const { return std::get_if<std::int64_t>(&value_); }
    const double* asDouble() const { return std::get_if<double>(&value_); }
    const bool* asBool() const { return std::get_if<bool>(&value_); }
    const Array* asArray() const { return std::get_if<Array>(&value_); }
    const Object* asObject() const { return std::get_if<Object>(&value_); }

    // Same case with equal contents; doubles compare numerically (NaN is not equal to
    // itself), objects as maps regardless of member order.
    friend bool operator==(const JSONValue& a, const JSONValue& b) { return a.value_ == b.value_; }

    nlohmann::json toJson() const;
    // Null, bool, a number that fits a 64-bit integer (int), any other number (double),
    // string, array, object. Throws JSONDecodingError for a value nested more than 512 levels.
    static JSONValue fromJson(const nlohmann::json& json);

    // Compact UTF-8 text; invalid UTF-8 in texts is replaced rather than failing.
    std::string dump() const;
    Bytes bytes() const;

private:
    static JSONValue fromJson(const nlohmann::json& json, int depth);

    std::variant<std::string, std::int64_t, double, bool, Array, Object, Null> value_;
};

}  // namespace zentor
