#pragma once

#include <string>
#include <vector>

namespace zentor {

// The cells of a bold board row, left to right; the header row names the same columns.
enum class BoldColumn { rank, keyword, share, impressions, taps, installs, spend, bid, raise };

// Which of the three optional counters the board's width leaves room for.
struct BoldColumnFlags {
    bool showImpressions = true;
    bool showTaps = true;
    bool showInstalls = true;

    friend bool operator==(const BoldColumnFlags&, const BoldColumnFlags&) = default;
};

namespace BoldColumns {

// The width the board assumes until it is first measured: wide enough for every column.
inline constexpr double unmeasuredWidth = 1100;
// Each counter needs at least this board width, compared with >=.
inline constexpr double impressionsBreakpoint = 800;
inline constexpr double installsBreakpoint = 880;
inline constexpr double tapsBreakpoint = 960;
// The gap between two cells of a row or of the header.
inline constexpr double spacing = 10;

BoldColumnFlags flags(double width);
// How many of the three counters are off, 0 to 3.
int hiddenColumnCount(const BoldColumnFlags& flags);

// The columns a row shows, in row order: the counters always as impressions, taps, installs,
// whatever the order of their breakpoints.
std::vector<BoldColumn> shown(const BoldColumnFlags& flags);

// The header title as written ("Impr.", "Bid → suggested"); empty for the raise column.
std::string title(BoldColumn column);
// The fixed width of the column; 0 for the keyword, which takes what the others leave.
double width(BoldColumn column);
// The least width of a column that gives way to a narrow keyword: what its content needs. Equal
// to its width for the columns that never give way.
double minimumWidth(BoldColumn column);
// Whether the column's content sits at its trailing edge.
bool trailing(BoldColumn column);

// Where a shown column lies inside a row of the given width, from its leading padding.
struct Span {
    BoldColumn column;
    double x = 0;
    double width = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

// Lays the shown columns out between `leading` and `width - trailing`, `spacing` apart; the
// keyword column takes the rest. While that is less than `keywordMinimum`, the share, bid and
// raise columns give way toward their minimum widths, each in proportion to how far above it
// its width lies; past that the keyword takes what is left (never less than nothing). The
// counts and the spend keep their widths: a number cut short would read as another number.
std::vector<Span> layout(const BoldColumnFlags& flags, double width, double leading, double trailing,
                         double keywordMinimum = 0);

}  // namespace BoldColumns

}  // namespace zentor
