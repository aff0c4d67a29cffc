#pragma once

#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/TotalsTile.h"

#include <string>
#include <vector>

namespace zentor {

// What a drill screen's totals view is given, whatever the look draws of it.
struct TotalsViewInput {
    DrillTotals totals;
    bool loadingMoney = false;     // RevenueCat numbers are loading
    bool filteredCaption = false;  // the totals are those of the rows shown
    bool placeholder = false;      // the campaigns are loading: stand-in tiles
    std::string rangeTitle;        // the report range (the classic look does not show it)

    friend bool operator==(const TotalsViewInput&, const TotalsViewInput&) = default;
};

// What the classic totals header shows: the money group, then beside it the funnel group when
// there is room, else a button that opens the funnel tiles under the money group.
struct ClassicTotalsLayout {
    std::vector<TotalsTile> money;
    std::vector<TotalsTile> funnelGroup;  // wide: the funnel group beside the money group
    bool funnelButton = false;            // narrow, with funnel tiles to show
    bool caption = false;                 // "Filtered: totals of the rows shown"
    std::vector<TotalsTile> openFunnel;   // narrow and open: the funnel tiles, without a group

    // Narrow strictly below `narrowBelow`.
    static bool isNarrow(double width, double narrowBelow) { return width < narrowBelow; }
    static ClassicTotalsLayout make(const TotalsViewInput& input, double width, double narrowBelow, bool funnelOpen);

    friend bool operator==(const ClassicTotalsLayout&, const ClassicTotalsLayout&) = default;
};

}  // namespace zentor
