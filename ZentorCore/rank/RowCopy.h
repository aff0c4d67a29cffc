#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Table cells as plain text for the clipboard: one row per line, cells separated by tabs, so
// copied rows paste into a spreadsheet. No quoting: a clean cell never holds a separator.
namespace RowCopy {

// Tabs, CR LF pairs, line feeds and carriage returns each become one space; nothing else changes.
std::string clean(std::string_view text);

// The cleaned cells joined with tabs.
std::string tsv(const std::vector<std::string>& cells);

// One tsv line per row, after the header line when there is a header (even an empty one);
// lines joined with line feeds, none after the last.
std::string table(const std::optional<std::vector<std::string>>& header,
                  const std::vector<std::vector<std::string>>& rows);

// The cleaned texts that are not empty, one per line.
std::string lines(const std::vector<std::string>& texts);

// Each distinct text once (canonically equivalent texts are one text), in first-seen order,
// one per line.
std::string uniqueLines(const std::vector<std::string>& texts);

}  // namespace RowCopy

}  // namespace zentor
