#include "ZentorCore/rank/BottomBarText.h"

namespace zentor::BottomBarText {

std::string rowCount(std::size_t rows, std::size_t selected) {
    std::string text = std::to_string(rows) + " rows";
    if (selected > 0) text += ", " + std::to_string(selected) + " selected";
    return text;
}

std::optional<std::string> marked(int marked) {
    if (marked < 1) return std::nullopt;
    return "\u00b7 " + std::to_string(marked) + " with a changed bid (kept until the next report)";
}

std::optional<std::string> hiddenColumns(int hidden) {
    if (hidden < 1) return std::nullopt;
    return "+" + std::to_string(hidden) + (hidden == 1 ? " column" : " columns") + " hidden \u2014 widen the window";
}

}  // namespace zentor::BottomBarText
