#include "Zentor/campaigns/model/DrillRowNames.h"

#include "Zentor/foundation/NameMask.h"

namespace zentor {

DrillRowMask drillRowMask(NameMask& mask) {
    NameMask* names = &mask;
    return DrillRowMask{
        [names](std::int64_t id, const std::string& name) { return names->campaign(id, name); },
        [names](std::int64_t id, const std::string& name) { return names->adGroup(id, name); },
        [names](const std::string& text) { return names->keyword(text); },
        [names](MaskKind kind, const std::string& key) { return names->idLabel(kind, key); },
    };
}

}  // namespace zentor
