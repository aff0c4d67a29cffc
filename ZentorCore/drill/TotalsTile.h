#pragma once

#include "ZentorCore/drill/ReturnMetrics.h"

#include <string>
#include <vector>

namespace zentor {

// One tile of a drill screen's totals: the money group (spend to return) or the funnel group
// (impressions to purchases). A placeholder stands in for a number still loading.
struct TotalsTile {
    enum class Tone { neutral, muted, good, warn, bad };
    enum class Group { money, funnel };

    std::string id;
    std::string label;
    std::string value;
    std::string help;
    Tone tone = Tone::neutral;
    Group group = Group::money;
    bool isPlaceholder = false;

    // Id and label are `label`; "$0.00" (money) or "000" (funnel); help "Loading…".
    static TotalsTile placeholder(const std::string& label, Group group);
    // The tiles that stand in for a group while the campaigns load: Spend, Revenue, Apple &
    // tax, Net profit and Net ROAS; Impressions, Taps, TTR, Installs, Tap→install, CPI,
    // Trials and Purchases.
    static std::vector<TotalsTile> placeholders(Group group);

    friend bool operator==(const TotalsTile&, const TotalsTile&) = default;
};

// good → good, partial → warn, poor → bad.
TotalsTile::Tone toneOf(ReturnMetrics::Level level);

}  // namespace zentor
