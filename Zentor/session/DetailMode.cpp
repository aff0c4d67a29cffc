#include "Zentor/session/DetailMode.h"

namespace zentor {

std::string rawValue(DetailMode mode) { return mode == DetailMode::rank ? "Rank" : "Campaigns"; }

std::optional<DetailMode> detailModeFromRawValue(std::string_view text) {
    for (DetailMode mode : allDetailModes()) {
        if (rawValue(mode) == text) return mode;
    }
    return std::nullopt;
}

const std::vector<DetailMode>& allDetailModes() {
    static const std::vector<DetailMode> modes{DetailMode::rank, DetailMode::campaigns};
    return modes;
}

}  // namespace zentor
