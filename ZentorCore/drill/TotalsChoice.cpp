#include "ZentorCore/drill/TotalsChoice.h"

#include "ZentorCore/platform/CodePoints.h"

#include <unicode/uchar.h>

namespace zentor {

namespace {

// True when the text holds something besides Unicode space separators and tabs.
bool hasNonSpace(std::string_view text) {
    return !allCodePoints(text,
                          [](UChar32 c) { return c == '\t' || (c >= 0 && (U_GET_GC_MASK(c) & U_GC_ZS_MASK) != 0); });
}

}  // namespace

bool TotalsChoice::isNarrowed(std::string_view search, const DrillFilters& filters, const DrillFilters& defaultFilters,
                              bool includeCountries) {
    if (hasNonSpace(search)) return true;
    if (filters.status() != StatusFilter::all) {
        if (filters.status() != defaultFilters.status()) return true;
        if (!includeCountries) return false;
    } else if (!includeCountries) {
        return false;
    }
    return !filters.countries().empty();
}

namespace {

// The choice over rows of any kind: `take(row, sum)` adds a row to the sum and gives its state.
template <typename Rows, typename Take>
TotalsChoice chosen(const std::optional<TotalsChoice::Entity>& entity, const Rows& rows, bool narrowed, Take take) {
    DrillTotals::Sum sum;
    if (entity && !narrowed) {
        // The entity's own numbers: the rows give their counts alone.
        std::int64_t running = 0;
        for (const auto& row : rows) {
            if (take(row, nullptr) == RowState::running) ++running;
        }
        return {DrillTotals(entity->metrics, entity->attributed, running, static_cast<std::int64_t>(rows.size())),
                false};
    }
    for (const auto& row : rows) take(row, &sum);
    return {sum.totals(entity ? entity->metrics.currency : std::nullopt), narrowed};
}

}  // namespace

TotalsChoice TotalsChoice::choose(const std::optional<Entity>& entity, const std::vector<TotalsItem>& rows,
                                  bool narrowed) {
    return chosen(entity, rows, narrowed, [](const TotalsItem& item, DrillTotals::Sum* sum) {
        if (sum) sum->add(item.metrics, item.attributed, item.state);
        return item.state;
    });
}

TotalsChoice TotalsChoice::choose(const std::optional<Entity>& entity, const OrderedDrillRows& rows, bool narrowed) {
    return chosen(entity, rows, narrowed, [](const DrillRow& row, DrillTotals::Sum* sum) {
        const RowState state = rowStateOf(row.status, row.isPaused);
        if (sum) sum->add(row.metrics, row.attributed, state);
        return state;
    });
}

}  // namespace zentor
