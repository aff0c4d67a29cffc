#include "ZentorCore/rank/BoldCardText.h"

#include "ZentorCore/platform/CountedNoun.h"

namespace zentor::BoldCardText {

std::string behindTitle(std::int64_t behind) {
    if (behind < 1) return "Nothing is behind right now";
    return counted(behind, "keyword") + " " + std::string(nounFor(behind, "is", "are")) + " behind another app";
}

std::string behindSentence(std::int64_t behind) {
    return behind < 1 ? "Every keyword with enough data holds its place."
                      : "See the new bids before anything is sent to Apple Ads.";
}

std::string behindSymbol(std::int64_t behind) { return behind < 1 ? "checkmark" : "arrow.down"; }

std::int64_t judgedCount(const VerdictCounts& counts) { return counts.behind + counts.lowShare + counts.leading; }

std::string summaryHeader(std::int64_t judged) { return counted(judged, "KEYWORD", "KEYWORDS") + " WITH ENOUGH DATA"; }

std::string chipName(VerdictKind kind) {
    switch (kind) {
        case VerdictKind::behind: return "Behind";
        case VerdictKind::lowShare: return "Low share";
        case VerdictKind::leading: return "Leading";
        case VerdictKind::noData: return "too few impressions";
    }
    return {};
}

bool chipOn(const KeywordFilter& filter, VerdictKind kind) {
    return filter.isSearching() || filter.kinds.count(kind) > 0;
}

}  // namespace zentor::BoldCardText
