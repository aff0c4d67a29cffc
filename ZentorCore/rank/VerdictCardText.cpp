#include "ZentorCore/rank/VerdictCardText.h"

namespace zentor {

std::string verdictToggleHelp(VerdictKind kind, bool shown) {
    return (shown ? "Click to hide " : "Click to show ") + title(kind);
}

namespace VerdictCardText {

std::string sentence(VerdictKind kind) {
    switch (kind) {
        case VerdictKind::behind: return "Another app is shown above you.";
        case VerdictKind::lowShare: return "First, but shown in under half of searches.";
        case VerdictKind::leading: return "First, and shown in most searches.";
        case VerdictKind::noData: return "Not enough data to judge yet.";
    }
    return {};
}

std::string symbol(VerdictKind kind) {
    switch (kind) {
        case VerdictKind::behind: return "arrow.down";
        case VerdictKind::lowShare: return "circle.lefthalf.filled";
        case VerdictKind::leading: return "checkmark";
        case VerdictKind::noData: return "questionmark";
    }
    return {};
}

}  // namespace VerdictCardText

}  // namespace zentor
