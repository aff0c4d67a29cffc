#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ZentorCore/api/JSONValue.h"
#include "ZentorCore/api/LenientJSON.h"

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

// The outer object of an answer: a required "result" and an optional "pagination".
template <typename T>
struct Envelope {
    T result;
    std::optional<Pagination> pagination;

    template <typename ReadResult>
    static Envelope fromJson(const Json& json, ReadResult readResult) {
        requireObject(json);
        const Json* result = member(json, "result");
        if (result == nullptr) throw JSONDecodingError("result");
        Envelope envelope{readResult(*result), std::nullopt};
        if (const Json* pagination = member(json, "pagination"); pagination && !pagination->is_null()) {
            envelope.pagination = Pagination::fromJson(*pagination);
        }
        return envelope;
    }
};

// The result of a report query: optional rows; a failing row fails the whole result.
template <typename Row>
struct RowsResult {
    std::optional<std::vector<Row>> rows;

    template <typename ReadRow>
    static RowsResult fromJson(const Json& json, ReadRow readRow) {
        requireObject(json);
        RowsResult out;
        if (const Json* rows = member(json, "rows"); rows && !rows->is_null()) out.rows = readArray(*rows, readRow);
        return out;
    }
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
