#pragma once

#include "ZentorCore/rank/KeywordRows.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The columns of the calm keyword table, in their order on screen.
enum class CalmColumn {
    keyword,
    verdict,
    rank,
    share,
    popularity,
    impressions,
    taps,
    installs,
    spend,
    bid,
    suggested,
    campaign,
    adGroup
};

namespace CalmColumns {

inline constexpr std::array<CalmColumn, 13> all = {
    CalmColumn::keyword,     CalmColumn::verdict,  CalmColumn::rank,     CalmColumn::share, CalmColumn::popularity,
    CalmColumn::impressions, CalmColumn::taps,     CalmColumn::installs, CalmColumn::spend, CalmColumn::bid,
    CalmColumn::suggested,   CalmColumn::campaign, CalmColumn::adGroup};

// The case name: "keyword", "adGroup", ...
std::string rawValue(CalmColumn column);
std::optional<CalmColumn> parse(const std::string& raw);
// The header title: "Keyword", "Ad group", ...
std::string title(CalmColumn column);
int minimumWidth(CalmColumn column);
int idealWidth(CalmColumn column);
// The position in which an optional column gives way to a narrow table; none for the six
// columns that are always shown.
std::optional<int> dropOrder(CalmColumn column);
// The key the column sorts the session's rows by.
KeywordSortKey sortKey(CalmColumn column);

// The sum of ideal width plus 12 points of spacing over the columns.
int totalWidth(const std::vector<CalmColumn>& columns);

struct Fit {
    std::vector<CalmColumn> shown;  // in case order
    int hidden = 0;

    friend bool operator==(const Fit&, const Fit&) = default;
};

// Drops optional columns in their drop order until the ideal widths of the rest fit into the
// table's width less 56 points; the six fixed columns stay however narrow it is.
Fit fit(double width);

// The widths of the shown columns (same order) in `available` points. While their ideal widths
// fit, the ideal widths. Otherwise the columns other than the keyword, the counts and the spend
// give way first, each toward its minimum width in proportion to how far above it its ideal
// lies; then the keyword takes what is left, even below its own minimum: it is cut with an
// ellipsis and has a tooltip, whereas a cut amount or a number cut at the table's edge would
// read as another number.
std::vector<int> widths(const std::vector<CalmColumn>& shown, double available);

// The identity of a column set: the raw values joined with ",", then "|names-hidden" while
// names are hidden. A new identity is a new column layout.
std::string identity(const std::vector<CalmColumn>& shown, bool namesHidden);

}  // namespace CalmColumns

}  // namespace zentor
