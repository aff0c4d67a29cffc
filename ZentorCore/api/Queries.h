#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/AnswerDecoding.h"
#include "ZentorCore/platform/DrillTiming.h"

namespace zentor {

// The selector bodies of Apple's "query" endpoints and the loop that pages through them.

// {"field": field, "operator": op, "value": value}; op is "EQUALS" or "IN".
JSONValue condition(const std::string& field, const std::string& op, JSONValue value);

// {"filters": [...], "pagination": {"offset", "pageSize", "fetchTotalCount": true}}.
JSONValue queryBody(std::int64_t offset, int pageSize, JSONValue::Array filters);

// Where the next page starts after a page of `rowCount` rows read at `offset`, or nothing
// when the list is complete: an empty page ends it; otherwise Apple's total count decides
// when the answer has one, else a page shorter than the page size (Apple's own page size
// when it is smaller than ours) ends it.
std::optional<std::int64_t> nextPageOffset(std::int64_t offset, std::size_t rowCount, int pageSize,
                                           const std::optional<Pagination>& pagination);

// Page readers for pagedQuery: an envelope whose result is a list of records, and one whose
// result is a report's rows (absent rows are an empty page).
template <typename Row>
QueryPage<Row> listPage(const Json& json) {
    auto envelope = Envelope<std::vector<Row>>::fromJson(
        json, [](const Json& result) { return readArray(result, [](const Json& item) { return Row::fromJson(item); }); });
    return {std::move(envelope.result), envelope.pagination};
}

template <typename Row>
QueryPage<Row> rowsPage(const Json& json) {
    auto envelope = Envelope<RowsResult<Row>>::fromJson(json, [](const Json& result) {
        return RowsResult<Row>::fromJson(result, [](const Json& row) { return Row::fromJson(row); });
    });
    return {std::move(envelope.result.rows).value_or(std::vector<Row>{}), envelope.pagination};
}

namespace detail {
// The timing line of one page: "page <path> offset=<n> rows=<n> took <s>s".
void logQueryPage(std::string_view path, std::int64_t offset, std::size_t rows, double started);
}  // namespace detail

template <typename Row>
std::vector<Row> AdsAPIClient::pagedQuery(std::string_view path, int pageSize, const QueryBodyMaker& body,
                                          const std::function<QueryPage<Row>(const Json&)>& readPage,
                                          std::stop_token stop) const {
    std::vector<Row> all;
    std::int64_t offset = 0;
    while (true) {
        double started = DrillTiming::now();
        Bytes answer = request("POST", path, body(offset, pageSize), true, true, stop);
        QueryPage<Row> page = decode(answer, readPage);
        std::size_t rowCount = page.rows.size();
        all.insert(all.end(), std::make_move_iterator(page.rows.begin()), std::make_move_iterator(page.rows.end()));
        detail::logQueryPage(path, offset, rowCount, started);
        auto next = nextPageOffset(offset, rowCount, pageSize, page.pagination);
        if (!next) return all;
        offset = *next;
    }
}

}  // namespace zentor
