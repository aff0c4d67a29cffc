/*
 * Maps kinds of masked names to their identifiers and titles, and tells which kinds are numbered
 * with letters.
 */
#include "ZentorCore/text/MaskKind.h"

namespace zentor {

// NameMasker puts these texts in front of the hashes in its stored number table. Changing one
// would leave the numbers saved under the old text unfound.
std::string rawValue(MaskKind kind) {
    switch (kind) {
        case MaskKind::campaign: return "campaign";
        case MaskKind::adGroup: return "adGroup";
        case MaskKind::keyword: return "keyword";
        case MaskKind::searchTerm: return "searchTerm";
        case MaskKind::app: return "app";
        case MaskKind::competitor: return "competitor";
        case MaskKind::account: return "account";
        case MaskKind::project: return "project";
        case MaskKind::rcApp: return "rcApp";
        case MaskKind::bundle: return "bundle";
    }
    // Reached just for a value outside the enumeration, since the cases above cover all of its
    // kinds.
    return "campaign";
}

// Compares against rawValue of the kinds listed in allMaskKinds, so the two directions cannot
// drift apart, but a new kind must be added to that array to be found here.
std::optional<MaskKind> maskKindFromRawValue(std::string_view text) {
    for (MaskKind kind : allMaskKinds) {
        if (rawValue(kind) == text) return kind;
    }
    return std::nullopt;
}

std::string title(MaskKind kind) {
    switch (kind) {
        case MaskKind::campaign: return "Campaign";
        case MaskKind::adGroup: return "Ad Group";
        case MaskKind::keyword: return "Keyword";
        case MaskKind::searchTerm: return "Search Term";
        case MaskKind::app: return "App";
        case MaskKind::competitor: return "Competitor";
        case MaskKind::account: return "Account";
        case MaskKind::project: return "Project";
        case MaskKind::rcApp: return "RC App";
        case MaskKind::bundle: return "Bundle";
    }
    return "Campaign";
}

// A new kind gets digits unless it is listed here.
bool usesLetters(MaskKind kind) {
    switch (kind) {
        case MaskKind::app:
        case MaskKind::competitor:
        case MaskKind::rcApp:
        case MaskKind::bundle: return true;
        default: return false;
    }
}

}  // namespace zentor
