/*
 * Holds the paging and error parts of an API answer as plain values. The fields are optional, so a
 * partly filled answer can still be represented, and an unset field differs from a zero or an
 * empty text. The error types nest: an envelope may hold a body, and a body may hold a list of
 * details.
 */
#pragma once

#include "ZentorCore/api/JSONValue.h"
#include "ZentorCore/api/LenientJSON.h"

#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The paging block of a list answer.
struct Pagination {
    std::optional<std::int64_t> offset;
    std::optional<std::int64_t> pageSize;
    std::optional<std::int64_t> totalCount;

    friend bool operator==(const Pagination&, const Pagination&) = default;
    static Pagination fromJson(const Json& json);
    Json toJson() const;
};

struct APIErrorDetail {
    std::optional<std::string> code;
    std::optional<std::string> message;
    std::optional<JSONValue> info;

    friend bool operator==(const APIErrorDetail&, const APIErrorDetail&) = default;
    static APIErrorDetail fromJson(const Json& json);
    Json toJson() const;
};

struct APIErrorBody {
    std::optional<std::string> code;
    std::optional<std::string> message;
    // Unset and an empty list are different values, also for operator==.
    std::optional<std::vector<APIErrorDetail>> details;

    friend bool operator==(const APIErrorBody&, const APIErrorBody&) = default;
    static APIErrorBody fromJson(const Json& json);
    Json toJson() const;
};

struct ErrorEnvelope {
    std::optional<APIErrorBody> error;
    static ErrorEnvelope fromJson(const Json& json);
};

}  // namespace zentor
