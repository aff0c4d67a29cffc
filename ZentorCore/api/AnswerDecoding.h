#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/Wire.h"

#include <optional>
#include <vector>

namespace zentor {

// How answers of the Apple Ads API are read: the envelope around every answer, the rows of a
// report, and the client's decoding of a body.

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

template <typename Read>
auto AdsAPIClient::decode(const Bytes& body, Read read) -> decltype(read(std::declval<const Json&>())) {
    Json json;
    try {
        json = parseJSON(body);
    } catch (const JSONDecodingError& error) {
        throw AdsAPIError::decoding(error.description());
    }
    try {
        return read(std::as_const(json));
    } catch (const JSONDecodingError& error) {
        throw AdsAPIError::decoding(error.description());
    } catch (const nlohmann::json::exception& error) {
        throw AdsAPIError::decoding(error.what());
    }
}

}  // namespace zentor
