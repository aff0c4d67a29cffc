/*
 * Flips one verdict kind in a copy of the filter, then hands the whole copy back through
 * setFilter.
 */
#include "Zentor/rank/VerdictToggle.h"

#include "Zentor/session/KeywordScreenState.h"

namespace zentor {

void toggleVerdictKind(VerdictKind kind, KeywordScreenState& state) {
    KeywordFilter filter = state.filter();
    // erase returns 0 when the kind was absent, and only then is it inserted.
    if (!filter.kinds.erase(kind)) filter.kinds.insert(kind);
    state.setFilter(std::move(filter));
}

}  // namespace zentor
