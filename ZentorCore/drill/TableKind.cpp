/*
 * Names a drill table's rows, in the plural or to fit a count.
 */
#include "ZentorCore/drill/TableKind.h"

namespace zentor {

std::string TableKind::pluralNoun() const {
    switch (screenKind_) {
        case DrillScreenKind::campaigns: return "campaigns";
        case DrillScreenKind::adGroups: return "ad groups";
        case DrillScreenKind::keywords: return "keywords";
    }
    return "keywords";
}

std::string TableKind::noun(std::int64_t count) const {
    std::string plural = pluralNoun();
    // Works because each plural above just adds "s"; a count of 0 keeps the plural.
    if (count == 1) plural.pop_back();
    return plural;
}

}  // namespace zentor
