/*
 * Decides which tiles the classic header shows, from the loading state, the width and whether the
 * funnel is open.
 */
#include "ZentorCore/drill/ClassicTotalsLayout.h"

namespace zentor {

ClassicTotalsLayout ClassicTotalsLayout::make(const TotalsViewInput& input, double width, double narrowBelow,
                                              bool funnelOpen) {
    ClassicTotalsLayout layout;
    std::vector<TotalsTile> funnel;
    if (input.placeholder) {
        layout.money = TotalsTile::placeholders(TotalsTile::Group::money);
        funnel = TotalsTile::placeholders(TotalsTile::Group::funnel);
    } else {
        layout.money = input.totals.moneyTiles(input.loadingMoney);
        funnel = input.totals.funnelTiles(input.loadingMoney);
    }
    layout.caption = input.filteredCaption;
    // Without funnel tiles there is neither a group nor a button, at whatever width.
    if (funnel.empty()) return layout;
    if (!isNarrow(width, narrowBelow)) {
        layout.funnelGroup = std::move(funnel);
        return layout;
    }
    layout.funnelButton = true;
    // The button stays while open; the tiles are added to the layout along with it.
    if (funnelOpen) layout.openFunnel = std::move(funnel);
    return layout;
}

}  // namespace zentor
