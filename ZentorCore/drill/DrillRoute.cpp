#include "ZentorCore/drill/DrillRoute.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor {

DrillRoute::OriginRow DrillRoute::originRow() const {
    if (kind == Kind::campaign) return {"campaigns", "c" + formatInt(campaign)};
    return {"adgroups-" + formatInt(campaign), "a" + formatInt(adGroup)};
}

}  // namespace zentor
