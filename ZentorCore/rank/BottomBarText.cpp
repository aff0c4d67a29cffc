#include "ZentorCore/rank/BottomBarText.h"

#include "ZentorCore/platform/CountedNoun.h"

namespace zentor::BottomBarText {

std::string rowCount(std::size_t rows, std::size_t selected) {
    std::string text = counted(static_cast<std::int64_t>(rows), "row");
    if (selected > 0) text += ", " + std::to_string(selected) + " selected";
    return text;
}

std::optional<std::string> marked(int marked) {
    if (marked < 1) return std::nullopt;
    return "\u00b7 " + std::to_string(marked) + " with a changed bid (kept until the next report)";
}

std::optional<std::string> hiddenColumns(int hidden) {
    if (hidden < 1) return std::nullopt;
    return "+" + counted(hidden, "column") + " hidden \u2014 widen the window";
}

}  // namespace zentor::BottomBarText
