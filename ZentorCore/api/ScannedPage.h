#pragma once

#include "ZentorCore/api/Wire.h"
#include "ZentorCore/platform/HTTP.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace zentor {

struct AdGroup;
struct EntityReportRow;
struct ImpressionShareRow;
struct Keyword;
struct KeywordReportRow;
struct SearchTermRow;

// What the "result" of a page answer holds: a list of records (entity queries) or a report's
// {"rows": [...]} (absent rows are an empty page).
enum class PageShape { list, reportRows };

// A page answer parsed by the fast reader (simdjson) only as far as the paging rule needs:
// the envelope, the number of rows and the paging block. The rows stay undecoded until
// rows() reads them into models, which may happen on another thread while the next page's
// request is on the wire. The reading rules are those of the DOM readers (the model's
// fromJson), with the same errors: the rules for single values live in LenientRules.h.
class ScannedPage {
public:
    // Nothing when the fast reader declines the body (not JSON, numbers beyond 64 bits,
    // nesting deeper than it goes, ...): the caller then reads it with the DOM reader, whose
    // result or error is the one that counts. Throws JSONDecodingError when the envelope does
    // not have the page's shape ("result" missing, a list that is not one).
    static std::optional<ScannedPage> scan(const Bytes& body, PageShape shape);

    ScannedPage(ScannedPage&&) noexcept;
    ScannedPage& operator=(ScannedPage&&) noexcept;
    ~ScannedPage();

    // False when the paging block is there but unreadable: rows() then throws the error the
    // DOM reader gives for the whole page.
    bool pagingReadable() const;
    std::size_t rowCount() const;
    const std::optional<Pagination>& pagination() const;

    // The rows in the answer's order; throws JSONDecodingError where a row fails.
    // Defined for the row types that hasFastReader names.
    template <typename Row>
    std::vector<Row> rows() const;

private:
    struct State;
    explicit ScannedPage(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// The row types the fast reader knows; other answers are read with the DOM reader only.
template <typename Row>
inline constexpr bool hasFastReader = false;
template <>
inline constexpr bool hasFastReader<ImpressionShareRow> = true;
template <>
inline constexpr bool hasFastReader<SearchTermRow> = true;
template <>
inline constexpr bool hasFastReader<KeywordReportRow> = true;
template <>
inline constexpr bool hasFastReader<EntityReportRow> = true;
template <>
inline constexpr bool hasFastReader<Keyword> = true;
template <>
inline constexpr bool hasFastReader<AdGroup> = true;

}  // namespace zentor
