/*
 * Shapes the look numbers into cells for the money strip and steps for the funnel flow. A tile
 * that does not exist is skipped, so the lists shrink without leaving gaps, and their order is set
 * here by the order of the lookups.
 */
#include "ZentorCore/drill/CalmTotals.h"

#include "ZentorCore/platform/Unicode.h"

namespace zentor::CalmTotals {

namespace {

KPIItem itemOf(const TotalsTile& tile) {
    KPIItem item;
    item.id = tile.id;
    item.label = tile.label;
    item.value = tile.value;
    item.help = tile.help;
    item.placeholder = tile.isPlaceholder;
    return item;
}

}  // namespace

std::vector<KPIItem> kpiItems(const LookNumbers& numbers) {
    std::vector<KPIItem> items;
    if (auto spend = numbers.tile({"spend"})) items.push_back(itemOf(*spend));
    if (auto revenue = numbers.tile({"revenue"})) items.push_back(itemOf(*revenue));
    if (auto apple = numbers.tile({"apple"})) {
        KPIItem item = itemOf(*apple);
        // Apple's share is a deduction, so a true minus sign (U+2212) goes in front. A placeholder
        // has no amount to negate and keeps its text.
        if (!apple->isPlaceholder) item.value = "\u2212" + apple->value;
        item.shade = Shade::muted;
        items.push_back(item);
    }
    if (auto profit = numbers.tile({"netProfit", "profit"})) {
        KPIItem item = itemOf(*profit);
        if (!profit->isPlaceholder) item.shade = profit->tone == TotalsTile::Tone::bad ? Shade::bad : Shade::good;
        items.push_back(item);
    }
    if (auto roas = numbers.tile({"netRoas", "roas"})) {
        KPIItem item = itemOf(*roas);
        const bool net = numbers.hasNetProfit();
        item.label = net ? "Return on ad spend" : "ROAS";
        const ReturnMetrics metrics = numbers.totals.returnMetrics();
        // The ratio must follow the same net-or-gross choice as the label, or the meter would
        // disagree with its caption.
        item.ratio = net ? metrics.netRoas() : metrics.roas();
        item.withMeter = true;
        items.push_back(item);
    }
    return items;
}

std::vector<TotalsTile> flowSteps(const LookNumbers& numbers) {
    std::vector<TotalsTile> steps;
    for (const char* id : {"impressions", "taps", "installs", "trials", "purchases"})
        if (auto tile = numbers.funnelTile(id)) steps.push_back(*tile);
    return steps;
}

int connectorWidth(const std::optional<std::string>& caption) {
    if (!caption) return 28;
    // Counts characters as a reader sees them, not bytes, so accents and emoji do not widen the
    // connector early: 14 give 96, 15 give 124.
    return graphemeCount(*caption) < 15 ? 96 : 124;
}

}  // namespace zentor::CalmTotals
