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

TotalsChoice TotalsChoice::choose(const std::optional<Entity>& entity, const std::vector<TotalsItem>& rows,
                                  bool narrowed) {
    if (entity && !narrowed) {
        std::int64_t running = 0;
        for (const auto& row : rows) {
            if (row.state == RowState::running) ++running;
        }
        return entityOwn(*entity, running, static_cast<std::int64_t>(rows.size()));
    }
    return {DrillTotals(rows, entity ? entity->metrics.currency : std::nullopt), narrowed};
}

TotalsChoice TotalsChoice::entityOwn(const Entity& entity, std::int64_t runningRows, std::int64_t rows) {
    return {DrillTotals(entity.metrics, entity.attributed, runningRows, rows), false};
}

}  // namespace zentor
