#include "ZentorCore/api/Queries.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

JSONValue condition(const std::string& field, const std::string& op, JSONValue value) {
    return JSONValue::Object{{"field", field}, {"operator", op}, {"value", std::move(value)}};
}

JSONValue nullCondition(const std::string& field) {
    return JSONValue::Object{{"field", field}, {"operator", "IS_NULL"}};
}

JSONValue queryBody(std::int64_t offset, int pageSize, JSONValue::Array filters) {
    return JSONValue::Object{
        {"filters", std::move(filters)},
        {"pagination", JSONValue::Object{{"offset", offset}, {"pageSize", pageSize}, {"fetchTotalCount", true}}},
    };
}

std::optional<std::int64_t> nextPageOffset(std::int64_t offset, std::size_t rowCount, int pageSize,
                                           const std::optional<Pagination>& pagination) {
    if (rowCount == 0) return std::nullopt;
    auto rows = static_cast<std::int64_t>(rowCount);
    std::int64_t next = offset + rows;
    bool goOn = false;
    if (!pagination) {
        goOn = rows >= pageSize;
    } else if (pagination->totalCount) {
        goOn = next < *pagination->totalCount;
    } else if (pagination->pageSize && *pagination->pageSize < pageSize) {
        goOn = rows >= *pagination->pageSize;
    } else {
        goOn = rows >= pageSize;
    }
    if (!goOn) return std::nullopt;
    return next;
}

namespace detail {
std::optional<ScannedPage> scanPage(const Bytes& answer, PageShape shape) {
    try {
        return ScannedPage::scan(answer, shape);
    } catch (const JSONDecodingError& error) {
        throw AdsAPIError::decoding(error.description());
    }
}

void logQueryPage(std::string_view path, std::int64_t offset, std::size_t rows, double started) {
    DrillTiming::log([&] {
        return "page " + std::string(path) + " offset=" + formatInt(offset) +
               " rows=" + formatInt(static_cast<std::int64_t>(rows)) + " took " +
               formatFixed(DrillTiming::now() - started, 2) + "s";
    });
}
}  // namespace detail

}  // namespace zentor
