#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zentor::BottomBarText {

// "12 rows", or "12 rows, 3 selected" with a selection; " rows" also for a single row.
std::string rowCount(std::size_t rows, std::size_t selected);
// "· 2 with a changed bid (kept until the next report)"; nothing for 0.
std::optional<std::string> marked(int marked);
// "+1 column hidden — widen the window", "+6 columns hidden — widen the window"; nothing for 0.
std::optional<std::string> hiddenColumns(int hidden);

}  // namespace zentor::BottomBarText
