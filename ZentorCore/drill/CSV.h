#pragma once

#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// CSV export of a table: UTF-8 with a byte-order mark, CR LF line ends, RFC 4180 quoting.
namespace CSV {

// One value of a table. A cell is text unless it came from `number`; text is what outside
// names are, so a text cell that a spreadsheet would read as a formula is defused.
struct Cell {
    std::string value;
    bool isNumber = false;

    Cell(std::string text) : value(std::move(text)) {}  // NOLINT: implicit, a text cell
    Cell(const char* text) : value(text) {}             // NOLINT: implicit, a text cell
    Cell(std::string text, bool number) : value(std::move(text)), isNumber(number) {}

    friend bool operator==(const Cell&, const Cell&) = default;
};

// A text cell beginning with "=", "+", "-", "@", a tab or a carriage return gets a leading
// apostrophe so that no spreadsheet runs it; number cells are left as they are. Then a value
// holding a comma, a double quote, CR or LF is quoted with its inner quotes doubled.
std::string field(const Cell& cell);

// The mark EF BB BF, then the header and each row: fields joined with ",", every line ended
// with CR LF. Rows are written as they are, whatever their length.
std::string encode(const std::vector<std::string>& header, const std::vector<std::vector<Cell>>& rows);

// "%.<places>f" of the value, locale-free, as a number cell.
Cell number(const Decimal& value, int places);
Cell number(double value, int places);

// "Vantiro-<app slug>-<screen slug>-<start>_<end>.csv"; a slug keeps letters and numbers and
// joins the runs between them with "-" ("app" when nothing is left).
std::string fileName(std::string_view appName, std::string_view screenName, std::string_view start,
                     std::string_view end);

}  // namespace CSV

}  // namespace zentor
