#pragma once

#include "Zentor/look/AppLook.h"
#include "ZentorCore/bids/BidChangeEntry.h"
#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/bids/BidNote.h"
#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/ReturnMetrics.h"
#include "ZentorCore/drill/TableKind.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <optional>
#include <string>

namespace zentor {

struct DrillColumnContext;

// How a drill table cell is drawn. Most cells are a number text: one line, trailing, digits of
// equal width, allowed to shrink to 80% before it is cut.
enum class DrillCellKind {
    text,
    spend,        // the text with the classic bar behind it or the calm capsule before it
    profitPill,   // the bold look's profit: the text on a soft pill of its tone
    loading,      // RevenueCat numbers still coming: a small spinner named "Loading"
    status,       // the status chip
    returnBar,    // the classic Return bar
    returnMeter,  // the calm and bold Return meter
    bid,          // the bid text after the bid-history mark
};

// The colour of a cell's text, resolved by look and colour scheme when painted: good, warn and
// bad are the system colours in the classic look and the theme's verdict texts otherwise.
enum class DrillCellColor { primary, secondary, tertiary, good, warn, bad };

enum class DrillCellWeight { regular, semibold, bold };

// What one cell of the drill table shows, made from its column, row, the table's column
// context and the table's facts alone, so it can be cached and tested without painting.
struct DrillCell {
    DrillCellKind kind = DrillCellKind::text;
    std::string text;
    std::string help;  // plain text; empty: none
    DrillCellColor color = DrillCellColor::primary;
    DrillCellWeight weight = DrillCellWeight::regular;
    // Paused rows at 0.5; stale daily numbers halve it again; a Return cell still waiting for
    // RevenueCat at a quarter on top.
    double opacity = 1;
    bool trailing = true;
    bool elideMiddle = false;
    bool shrinks = true;

    // Spend: the classic bar's share of the cell's width (never dimmed) and the calm capsule's
    // width in points when the cell has room for a full one. A narrower cell draws every row's
    // capsule at one smaller scale: that of the room left beside the widest spend text shown.
    double spendFraction = 0;
    double capsuleWidth = 0;
    std::string capsuleRoomText;

    // Return: the classic bar's fill (0…1), its level, the "+" of a row that earned more than it
    // spent, the empty bar of one that earned nothing; the meter's unclamped ratio.
    std::optional<double> fraction;
    std::optional<ReturnMetrics::Level> level;
    bool plus = false;
    bool zero = false;
    std::optional<double> ratio;

    // Status.
    RowState state = RowState::running;

    // Bid: the last change's short note, else the change made after the report's last day.
    std::optional<BidNote> bidNote;
    std::optional<BidChangeEntry> pending;

    friend bool operator==(const DrillCell&, const DrillCell&) = default;
};

// The facts of the table the cells read beside the row and the column context.
struct DrillCellFacts {
    AppLook look = AppLook::classic;
    TableKind kind = TableKind::campaigns();
    bool rankLoading = false;
    std::optional<std::string> dailyNewestDay;
    // Hide Names naming; null while names show.
    const DrillRowMask* mask = nullptr;
    // The session's bid history and the last day of the shown report (keyword tables).
    const BidHistory* bidHistory = nullptr;
    std::string reportEnd;
    TimePoint now{};
    ZonedCalendar calendar = ZonedCalendar::current();
};

namespace DrillCells {

// The en dash that stands for every missing number.
inline constexpr const char* dash = "\u2013";

// The cell of a data column (every column but Name and Open).
DrillCell cell(DrillColumn column, const DrillRow& row, const DrillColumnContext& context, const DrillCellFacts& facts);

DrillCell spendCell(const DrillRow& row, const DrillColumnContext& context, AppLook look);
// The calm capsule's full width, and its drawn width in a cell `cellWidth` wide when the
// widest spend text shown is `widestText` wide: the same share of the room for every row.
inline constexpr double capsuleFullWidth = 44;
double capsuleLength(double capsuleWidth, double cellWidth, double widestText);
// A RevenueCat number: the spinner while the row waits for RevenueCat, else the number text.
DrillCell revenueCell(std::string text, const DrillRow& row, bool loadingMoney, DrillCellColor color);
// Profit and net profit: `value` is the signed amount, none when it cannot be computed.
DrillCell profitCell(std::string text, const std::optional<Decimal>& value, const DrillRow& row, bool loadingMoney,
                     AppLook look);

// The Return column: the classic bar, or the calm and bold meter.
DrillCell returnCell(const DrillRow& row, const DrillColumnContext& context, AppLook look);
DrillCell returnMeterCell(const ReturnMetrics& returns);
// The classic bar's fill width in a bar `barWidth` wide: never under 6 points.
double returnBarFill(double fraction, double barWidth);

DrillCell bidCell(const DrillRow& row, const DrillCellFacts& facts);
DrillCell rankCell(const DrillRow& row, const DrillColumnContext& context, const DrillCellFacts& facts);
DrillCell shareCell(const DrillRow& row, const DrillColumnContext& context, const DrillCellFacts& facts);
// The rank tip, then "Ranks #3 in the App Store search for this keyword".
std::string rankNote(std::int64_t rank, const std::string& tip);
// Why a keyword has no rank or share, for last week's or this week's numbers.
std::string notRankedNote(bool thisWeek);

// A column's forward sort step (none: the Name column), on the row's sort values.
DrillSortKey sortComparator(std::optional<DrillColumn> column);
// The order after a click on a column's header: the column first, flipped when it led already,
// forward otherwise; the column that led before follows as the tie-breaker.
DrillSortOrder sortAfterClick(const DrillSortOrder& current, std::optional<DrillColumn> column);

}  // namespace DrillCells

}  // namespace zentor
