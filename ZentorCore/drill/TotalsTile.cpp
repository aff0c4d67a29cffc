#include "ZentorCore/drill/TotalsTile.h"

namespace zentor {

TotalsTile TotalsTile::placeholder(const std::string& label, Group group) {
    return TotalsTile{label, label, group == Group::money ? "$0.00" : "000", "Loading…", Tone::neutral, group, true};
}

TotalsTile::Tone toneOf(ReturnMetrics::Level level) {
    switch (level) {
        case ReturnMetrics::Level::good: return TotalsTile::Tone::good;
        case ReturnMetrics::Level::partial: return TotalsTile::Tone::warn;
        case ReturnMetrics::Level::poor: return TotalsTile::Tone::bad;
    }
    return TotalsTile::Tone::neutral;
}

}  // namespace zentor
