#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/AnswerDecoding.h"
#include "ZentorCore/api/ScannedPage.h"
#include "ZentorCore/platform/DrillTiming.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/ThreadTask.h"

#include <cstdint>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The selector bodies of Apple's "query" endpoints and the loop that pages through them.

// {"field": field, "operator": op, "value": value}; op is "EQUALS" or "IN".
JSONValue condition(const std::string& field, const std::string& op, JSONValue value);

// {"field": field, "operator": "IS_NULL"}: the field has no value (a null check takes none).
JSONValue nullCondition(const std::string& field);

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
    auto envelope = Envelope<std::vector<Row>>::fromJson(json, [](const Json& result) {
        return readArray(result, [](const Json& item) { return Row::fromJson(item); });
    });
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

// The fast reader's first look at a page; its envelope errors as the client reports them.
std::optional<ScannedPage> scanPage(const Bytes& answer, PageShape shape);

// The rows of a scanned page, with a failing row reported as the client reports it.
template <typename Row>
std::vector<Row> decodeScannedRows(const ScannedPage& page) {
    try {
        return page.rows<Row>();
    } catch (const JSONDecodingError& error) {
        throw AdsAPIError::decoding(error.description());
    }
}

// The rows of all pages in page order, each row moved once.
template <typename Row>
std::vector<Row> joinPages(std::vector<std::vector<Row>>&& pages) {
    if (pages.size() == 1) return std::move(pages.front());
    std::size_t total = 0;
    for (const auto& page : pages) total += page.size();
    std::vector<Row> all;
    all.reserve(total);
    for (auto& page : pages) {
        all.insert(all.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
        page = std::vector<Row>();  // give each page back as soon as it has moved
    }
    return all;
}

template <typename Row>
QueryPage<Row> (*domPageReader(PageShape shape))(const Json&) {
    return shape == PageShape::list ? &listPage<Row> : &rowsPage<Row>;
}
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

template <typename Row>
std::vector<Row> AdsAPIClient::pagedQuery(std::string_view path, int pageSize, const QueryBodyMaker& body,
                                          PageShape shape, std::stop_token stop) const {
    auto readDom = detail::domPageReader<Row>(shape);
    if constexpr (!hasFastReader<Row>) {
        return pagedQuery<Row>(path, pageSize, body, readDom, stop);
    } else {
        // Each page's rows stay in their own list until the end: rows are large, and moving
        // them into one growing list page by page would write them into fresh memory again
        // and again.
        std::vector<std::vector<Row>> pages;
        // The rows of the page before, decoded on a thread of their own while the next
        // page's request is on the wire. At most one page is being decoded at a time.
        std::future<std::vector<Row>> decoding;
        auto collect = [&] {
            if (decoding.valid()) pages.push_back(decoding.get());
        };

        std::int64_t offset = 0;
        while (true) {
            double started = DrillTiming::now();
            Bytes answer;
            try {
                answer = request("POST", path, body(offset, pageSize), true, true, stop);
            } catch (...) {
                // A failing row of the page before is the earlier error, as it was when that
                // page was decoded before this request went out.
                if (decoding.valid()) decoding.get();
                throw;
            }
            collect();

            std::optional<ScannedPage> page = detail::scanPage(answer, shape);
            if (!page || !page->pagingReadable()) {
                // Read the whole page the DOM way, at once: its result or error is the one
                // that counts.
                QueryPage<Row> domPage = decode(answer, readDom);
                std::size_t rowCount = domPage.rows.size();
                pages.push_back(std::move(domPage.rows));
                detail::logQueryPage(path, offset, rowCount, started);
                auto next = nextPageOffset(offset, rowCount, pageSize, domPage.pagination);
                if (!next) return detail::joinPages(std::move(pages));
                offset = *next;
                continue;
            }

            detail::logQueryPage(path, offset, page->rowCount(), started);
            auto next = nextPageOffset(offset, page->rowCount(), pageSize, page->pagination());
            decoding =
                startThreadTask([scanned = std::move(*page)] { return detail::decodeScannedRows<Row>(scanned); });
            if (!next) {
                collect();
                // A stop that came while the last page was being decoded ends the query like
                // one during a transfer: nothing is returned.
                if (stop.stop_requested()) throw CancelledError();
                return detail::joinPages(std::move(pages));
            }
            offset = *next;
        }
    }
}

}  // namespace zentor
