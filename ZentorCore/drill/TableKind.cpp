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

}  // namespace zentor
