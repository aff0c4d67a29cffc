/*
 * Decides which drill-table columns fit a given width and how wide each becomes. The flow in
 * resolve goes from a wanted set, through filters for screen kind, hidden columns and data
 * availability, to dropping or auto-adding columns until the row fits, and then to sharing out the
 * spare width. Columns stay in catalogue order until the last step, where applyOrder puts them in
 * the saved order. Nothing is stored between calls, so the same arguments give the same layout.
 */
#include "ZentorCore/drill/ColumnLayout.h"

#include <algorithm>

namespace zentor {

double ColumnLayoutResult::width(DrillColumn column) const {
    auto found = widths.find(column);
    return found != widths.end() ? found->second : DrillColumns::width(column);
}

namespace ColumnLayout {

namespace {

// A saved width is clamped on each use, so a stored value outside the column's current bounds
// still lays out within them.
double laidOutWidth(DrillColumn column, const std::map<DrillColumn, double>& savedWidths) {
    auto found = savedWidths.find(column);
    return found != savedWidths.end() ? clampWidth(found->second, column) : DrillColumns::width(column);
}

// Spacing is charged once per column, the last included, so columns of 70 and 80 points cost 70 +
// 12 + 80 + 12 = 174.
double sumOf(const std::vector<DrillColumn>& list, const std::map<DrillColumn, double>& savedWidths) {
    double sum = 0;
    for (DrillColumn column : list) sum += laidOutWidth(column, savedWidths) + columnSpacing;
    return sum;
}

std::vector<DrillColumn> inCatalogueOrder(std::vector<DrillColumn> list) {
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace

std::vector<DrillColumn> columns(DrillScreenKind kind, bool showAdGroup) {
    std::vector<DrillColumn> result;
    for (DrillColumn column : allDrillColumns()) {
        if (DrillColumns::applies(column, kind, showAdGroup)) result.push_back(column);
    }
    return result;
}

std::set<DrillColumn> defaults(DrillScreenKind kind, bool showAdGroup) {
    std::set<DrillColumn> result;
    for (DrillColumn column : columns(kind, showAdGroup)) {
        if (DrillColumns::isDefault(column, kind)) result.insert(column);
    }
    return result;
}

std::vector<DrillColumn> autoColumns(DrillScreenKind kind) {
    using enum DrillColumn;
    if (kind == DrillScreenKind::keywords) return {bid, match, taps, impressions, ttr, avgCPT};
    return {taps, impressions, ttr, avgCPT};
}

double minWidth(DrillColumn column) { return DrillColumns::minWidth(column); }
double maxWidth(DrillColumn column) { return DrillColumns::maxWidth(column); }
// std::clamp requires the minimum not to exceed the maximum, so the bounds in DrillColumns must
// keep that order for each column.
double clampWidth(double width, DrillColumn column) { return std::clamp(width, minWidth(column), maxWidth(column)); }

ColumnLayoutResult resolve(DrillScreenKind kind, bool showAdGroup, const std::optional<std::set<DrillColumn>>& chosen,
                           const std::set<DrillColumn>& hidden, const std::optional<std::vector<DrillColumn>>& order,
                           const ColumnAvailability& availability, double width, bool hasOpenButton,
                           const std::map<DrillColumn, double>& savedWidths) {
    std::set<DrillColumn> wanted;
    // An engaged but empty choice counts as a choice: no column is wanted then, and the defaults
    // stay out.
    if (chosen) {
        wanted = *chosen;
    } else {
        wanted = defaults(kind, showAdGroup);
        // Profit joins the defaults only once revenue has finished loading and proceeds are
        // unavailable. An explicit choice never gets this addition.
        if (availability.revenue && !availability.proceeds && !availability.revenueLoading) {
            wanted.insert(DrillColumn::profit);
        }
    }

    const std::vector<DrillColumn> applicable = columns(kind, showAdGroup);
    std::vector<DrillColumn> shown;
    for (DrillColumn column : applicable) {
        if (wanted.contains(column) && !hidden.contains(column) && availability.isAvailable(column)) {
            shown.push_back(column);
        }
    }

    // The room for the name and data columns together: a width of 900 with an open button leaves
    // 900 - 56 - 30 = 814.
    const double usable = width - chrome - (hasOpenButton ? openButtonWidth : 0);

    ColumnLayoutResult result;
    // Columns go one at a time until the name keeps at least nameMinWidth. The loop also ends with
    // no columns left, so a very narrow table still gets a layout.
    while (!shown.empty() && sumOf(shown, savedWidths) + nameMinWidth > usable) {
        // Lowest priority goes first; among equals the one furthest right.
        auto victim = shown.begin();
        for (auto it = shown.begin(); it != shown.end(); ++it) {
            // The <= moves the victim to the later of two equal priorities. Later means catalogue
            // order here, because the saved order is not applied yet.
            if (DrillColumns::priority(*it, kind) <= DrillColumns::priority(*victim, kind)) victim = it;
        }
        result.droppedForWidth.push_back(*victim);
        shown.erase(victim);
    }

    // Extra columns are offered only when nothing had to be dropped. They must leave the name 300
    // points, more than the 220 that wanted columns must leave.
    if (result.droppedForWidth.empty()) {
        std::vector<DrillColumn> candidates;
        for (DrillColumn column : autoColumns(kind)) {
            bool fits = std::find(applicable.begin(), applicable.end(), column) != applicable.end();
            if (fits && !wanted.contains(column) && !hidden.contains(column) && availability.isAvailable(column)) {
                candidates.push_back(column);
            }
        }
        std::stable_sort(candidates.begin(), candidates.end(), [kind](DrillColumn a, DrillColumn b) {
            return DrillColumns::priority(a, kind) > DrillColumns::priority(b, kind);
        });
        for (DrillColumn candidate : candidates) {
            std::vector<DrillColumn> withCandidate = shown;
            withCandidate.push_back(candidate);
            // Stops at the first candidate that does not fit, so a narrower one of lower priority
            // is not squeezed in ahead of it.
            if (usable < sumOf(withCandidate, savedWidths) + autoAddNameWidth) break;
            shown = std::move(withCandidate);
        }
        // Candidates were appended at the end; sorting restores catalogue order, which applyOrder
        // keeps for columns missing from the saved order.
        shown = inCatalogueOrder(std::move(shown));
    }

    std::vector<DrillColumn> growable;
    for (DrillColumn column : shown) {
        result.widths[column] = laidOutWidth(column, savedWidths);
        // A column the user sized keeps its size.
        if (DrillColumns::grows(column) && !savedWidths.contains(column)) growable.push_back(column);
    }

    double rest = usable - sumOf(shown, savedWidths);
    // With rest at 500 the name gets 320 and 180 is spare. With rest below 220 the name still gets
    // 220 and spare is 0.
    result.nameWidth = std::clamp(rest, nameMinWidth, nameIdealWidth);
    double spare = std::max(0.0, rest - result.nameWidth);

    if (spare > 0 && !growable.empty()) {
        // The share is fixed before the loop, so what a capped column refuses is not passed to its
        // neighbours. With 100 spare and two columns capped at 30, each gains 30 and 40 is left
        // for the name.
        double share = spare / static_cast<double>(growable.size());
        for (DrillColumn column : growable) {
            double given = std::min(share, DrillColumns::growthCap(column));
            result.widths[column] += given;
            spare -= given;
        }
    }
    if (spare > 0) {
        double given = std::min(spare, std::max(0.0, nameMaxWidth - result.nameWidth));
        result.nameWidth += given;
        spare -= given;
    }
    if (spare > 0) {
        if (growable.empty()) {
            // Without a growable column the name takes the remainder even past nameMaxWidth;
            // otherwise the growable columns split it past their growth caps. Either way the row
            // fills the usable width.
            result.nameWidth += spare;
        } else {
            double share = spare / static_cast<double>(growable.size());
            for (DrillColumn column : growable) result.widths[column] += share;
        }
    }

    result.shown = applyOrder(shown, order);
    return result;
}

std::vector<DrillColumn> applyOrder(const std::vector<DrillColumn>& columns,
                                    const std::optional<std::vector<DrillColumn>>& order) {
    if (!order || order->empty()) return columns;
    auto place = [&](DrillColumn column) {
        auto found = std::find(order->begin(), order->end(), column);
        // A column missing from the order ranks behind all listed ones, and the stable sort keeps
        // such columns in their given sequence.
        return found != order->end() ? static_cast<std::size_t>(found - order->begin()) : order->size();
    };
    std::vector<DrillColumn> result = columns;
    std::stable_sort(result.begin(), result.end(), [&](DrillColumn a, DrillColumn b) { return place(a) < place(b); });
    return result;
}

}  // namespace ColumnLayout

}  // namespace zentor
