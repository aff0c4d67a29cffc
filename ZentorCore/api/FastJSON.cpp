#include "ZentorCore/api/FastJSON.h"

#include "ZentorCore/api/FastJSONMemory.h"

#include <mutex>
#include <vector>

namespace zentor {

namespace fastjson {

namespace {

using simdjson::dom::element_type;

class ParserPool {
public:
    std::unique_ptr<simdjson::dom::parser> take() {
        std::lock_guard lock(mutex_);
        if (spare_.empty()) return std::make_unique<simdjson::dom::parser>();
        std::unique_ptr<simdjson::dom::parser> parser = std::move(spare_.back());
        spare_.pop_back();
        return parser;
    }

    void giveBack(std::unique_ptr<simdjson::dom::parser> parser) {
        std::lock_guard lock(mutex_);
        if (spare_.size() < maxKept) spare_.push_back(std::move(parser));
    }

    // Destroyed outside the lock: freeing tens of megabytes may take a moment.
    void releaseSpare() {
        std::vector<std::unique_ptr<simdjson::dom::parser>> released;
        std::lock_guard lock(mutex_);
        released.swap(spare_);
    }

    std::size_t spareCapacity() {
        std::lock_guard lock(mutex_);
        std::size_t total = 0;
        for (const auto& parser : spare_) total += parser->capacity();
        return total;
    }

    static ParserPool& shared() {
        static ParserPool pool;
        return pool;
    }

private:
    // Two per paged call (one page scanned, one decoded), four campaign loads at a time.
    static constexpr std::size_t maxKept = 8;
    std::mutex mutex_;
    std::vector<std::unique_ptr<simdjson::dom::parser>> spare_;
};

}  // namespace

PooledParser::PooledParser() : parser_(ParserPool::shared().take()) {}
PooledParser::~PooledParser() {
    if (parser_) ParserPool::shared().giveBack(std::move(parser_));
}

std::optional<element> parse(simdjson::dom::parser& parser, const Bytes& body) {
    if (body.empty()) return std::nullopt;
    element document;
    if (parser.parse(body.data(), body.size()).get(document) != simdjson::SUCCESS) return std::nullopt;
    return document;
}

JSONScalar scalarOf(element value) {
    JSONScalar scalar;
    switch (value.type()) {
        case element_type::NULL_VALUE: scalar.kind = JSONScalar::Kind::null; break;
        case element_type::BOOL:
            scalar.kind = JSONScalar::Kind::boolean;
            scalar.boolean = value.get_bool().value_unsafe();
            break;
        case element_type::INT64:
            scalar.kind = JSONScalar::Kind::signedInteger;
            scalar.signedInteger = value.get_int64().value_unsafe();
            break;
        case element_type::UINT64:
            scalar.kind = JSONScalar::Kind::unsignedInteger;
            scalar.unsignedInteger = value.get_uint64().value_unsafe();
            break;
        case element_type::DOUBLE:
            scalar.kind = JSONScalar::Kind::floating;
            scalar.floating = value.get_double().value_unsafe();
            break;
        case element_type::STRING:
            scalar.kind = JSONScalar::Kind::text;
            scalar.text = value.get_string().value_unsafe();
            break;
        default: scalar.kind = JSONScalar::Kind::container; break;
    }
    return scalar;
}

std::optional<element> member(element value, std::string_view key) {
    simdjson::dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) return std::nullopt;
    std::optional<element> found;
    for (simdjson::dom::key_value_pair field : object) {
        if (field.key == key) found = field.value;
    }
    return found;
}

}  // namespace fastjson

void releaseIdleFastParsers() { fastjson::ParserPool::shared().releaseSpare(); }
std::size_t idleFastParserCapacity() { return fastjson::ParserPool::shared().spareCapacity(); }

}  // namespace zentor
