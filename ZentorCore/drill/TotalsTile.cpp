#include "ZentorCore/drill/TotalsTile.h"

namespace zentor {

TotalsTile TotalsTile::placeholder(const std::string& label, Group group) {
    // The values fill the fields by position, so reordering the struct's fields changes what each
    // one means here.
    return TotalsTile{label, label, group == Group::money ? "$0.00" : "000", "Loading…", Tone::neutral, group, true};
}

std::vector<TotalsTile> TotalsTile::placeholders(Group group) {
    // Array order is tile order. Each label also becomes its tile's id, so a repeated label would
    // give two tiles the same id.
    static const char* const money[] = {"Spend", "Revenue", "Apple & tax", "Net profit", "Net ROAS"};
    static const char* const funnel[] = {"Impressions",      "Taps", "TTR",    "Installs",
                                         "Tap\u2192install", "CPI",  "Trials", "Purchases"};
    std::vector<TotalsTile> tiles;
    if (group == Group::money) {
        for (const char* label : money) tiles.push_back(placeholder(label, group));
    } else {
        for (const char* label : funnel) tiles.push_back(placeholder(label, group));
    }
    return tiles;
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
