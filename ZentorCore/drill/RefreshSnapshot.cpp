/*
 * Tells whether a refresh moved the totals; an optional amount present on one side alone counts as
 * no change.
 */
#include "ZentorCore/drill/RefreshSnapshot.h"

namespace zentor {

bool RefreshSnapshot::changed(const RefreshSnapshot& after) const {
    if (spend != after.spend || installs != after.installs) return true;
    if (revenue && after.revenue && *revenue != *after.revenue) return true;
    if (proceeds && after.proceeds && *proceeds != *after.proceeds) return true;
    return false;
}

}  // namespace zentor
