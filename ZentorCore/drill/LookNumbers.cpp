/*
 * Prepares the tiles and conversion rates for one drill screen's totals. The constructor fills
 * both tile lists once, from the totals or from fixed placeholders, and the lookups search those
 * lists by id. stepRate reads the totals' metrics instead, so placeholder tiles do not affect it.
 */
#include "ZentorCore/drill/LookNumbers.h"

#include "ZentorCore/drill/MetricFormat.h"

#include <algorithm>
#include <utility>

namespace zentor {

namespace {

TotalsTile placeholderTile(std::string id, std::string label, std::string value, TotalsTile::Group group) {
    return TotalsTile{std::move(id), std::move(label), std::move(value), "Loading…", TotalsTile::Tone::neutral, group,
                      true};
}

// The ids matter as well as the texts, since tile() finds placeholders by them just as it does
// loaded tiles.
std::vector<TotalsTile> placeholderMoney() {
    using G = TotalsTile::Group;
    return {placeholderTile("spend", "Spend", "$0.00", G::money),
            placeholderTile("revenue", "Revenue", "$0.00", G::money),
            placeholderTile("apple", "Apple & tax", "$0.00", G::money),
            placeholderTile("netProfit", "Net profit", "$0.00", G::money),
            placeholderTile("netRoas", "Net ROAS", "0.00\u00D7", G::money)};
}

std::vector<TotalsTile> placeholderFunnel() {
    using G = TotalsTile::Group;
    return {placeholderTile("impressions", "Impressions", "000", G::funnel),
            placeholderTile("taps", "Taps", "000", G::funnel),
            placeholderTile("installs", "Installs", "000", G::funnel),
            placeholderTile("trials", "Trials", "000", G::funnel),
            placeholderTile("purchases", "Purchases", "000", G::funnel),
            placeholderTile("cpi", "Cost per install", "000", G::funnel)};
}

}  // namespace

// The argument has been moved from by the time the body runs, so the tiles are made from the
// member.
LookNumbers::LookNumbers(DrillTotals totals_, bool loadingMoney, bool placeholder) : totals(std::move(totals_)) {
    if (placeholder) {
        tiles = placeholderMoney();
        funnel = placeholderFunnel();
    } else {
        tiles = totals.moneyTiles(loadingMoney);
        funnel = totals.funnelTiles(loadingMoney);
    }
}

std::optional<TotalsTile> LookNumbers::tile(std::initializer_list<std::string_view> ids) const {
    // Tile order decides, not the order of `ids`: asking the placeholders for "revenue" or "spend"
    // returns "spend", which comes first.
    for (const TotalsTile& t : tiles)
        if (std::find(ids.begin(), ids.end(), t.id) != ids.end()) return t;
    return std::nullopt;
}

std::optional<TotalsTile> LookNumbers::funnelTile(std::string_view id) const {
    for (const TotalsTile& t : funnel)
        if (t.id == id) return t;
    return std::nullopt;
}

// Also true for placeholders, which include a "netProfit" tile.
bool LookNumbers::hasNetProfit() const { return tile({"netProfit"}).has_value(); }

std::optional<LookNumbers::StepRate> LookNumbers::stepRate(std::string_view from, std::string_view to) const {
    auto rate = [](double ratio, const char* suffix) {
        std::string text = MetricFormat::percent(ratio);
        return StepRate{text, text + suffix};
    };
    const DrillMetrics& m = totals.metrics;
    if (from == "impressions" && to == "taps") {
        // Avoids dividing by zero. With 100 impressions, 5 taps give 0.05, so the texts are "5%"
        // and "5% tap".
        if (m.impressions < 1) return std::nullopt;
        return rate(static_cast<double>(m.taps) / static_cast<double>(m.impressions), " tap");
    }
    if (from == "taps" && to == "installs") {
        if (m.taps < 1) return std::nullopt;
        return rate(static_cast<double>(m.installs) / static_cast<double>(m.taps), " install");
    }
    if (from == "installs" && to == "trials") {
        // Unknown trials give no rate, whereas a known count of zero gives "0%".
        if (!totals.trials || m.installs <= 0) return std::nullopt;
        return rate(static_cast<double>(*totals.trials) / static_cast<double>(m.installs), " start a trial");
    }
    // Reversed or skipped steps, such as impressions to installs, end here.
    return std::nullopt;
}

}  // namespace zentor
