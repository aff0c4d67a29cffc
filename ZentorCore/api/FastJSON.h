#pragma once

// The fast JSON reader (simdjson) as the readers of large answers share it: pooled parsers,
// a value as the lenient rules see it, and member lookup. simdjson's header is large: only
// the files that read with it include this one.

#include "ZentorCore/api/LenientRules.h"
#include "ZentorCore/platform/HTTP.h"

#include <simdjson.h>

#include <memory>
#include <optional>
#include <string_view>

namespace zentor::fastjson {

using simdjson::dom::element;

// A parser taken from the shared pool for as long as this lives. Parsers keep their buffers
// from answer to answer: a fresh parser for every answer would map and fault in megabytes of
// new memory each time. Idle ones wait in the pool until releaseIdleFastParsers().
class PooledParser {
public:
    PooledParser();
    ~PooledParser();
    PooledParser(PooledParser&&) noexcept = default;
    PooledParser& operator=(PooledParser&&) noexcept = default;

    simdjson::dom::parser& operator*() const { return *parser_; }
    simdjson::dom::parser* operator->() const { return parser_.get(); }

private:
    std::unique_ptr<simdjson::dom::parser> parser_;
};

// The document of `body`, copied into the parser's padded buffer that its elements point into;
// nothing when simdjson refuses the body. An empty body is no document, and the data pointer of
// an empty buffer may be null, which the copy must never read from.
std::optional<element> parse(simdjson::dom::parser& parser, const Bytes& body);

// The value's kind and, for a scalar, its content (text points into the parser's buffer).
JSONScalar scalarOf(element value);

// The member under `key`, or nothing when `value` is not an object or lacks it. A repeated
// key gives its last value, as the DOM reader keeps it.
std::optional<element> member(element value, std::string_view key);

}  // namespace zentor::fastjson
