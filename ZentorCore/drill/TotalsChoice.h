#pragma once

#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/TotalsItem.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zentor {

// Whether a drill screen shows the opened entity's own totals or those of the rows it lists.
struct TotalsChoice {
    DrillTotals totals;
    bool filtered = false;

    static constexpr const char* filteredCaption = "Filtered: totals of the rows shown";

    // The opened entity's own numbers.
    struct Entity {
        DrillMetrics metrics;
        std::optional<AttributedMetrics> attributed;
    };

    // Narrowed by a search text (spaces and tabs alone do not count), by a status other than
    // the default one, or, when `includeCountries`, by a status or country filter.
    static bool isNarrowed(std::string_view search, const DrillFilters& filters, const DrillFilters& defaultFilters,
                           bool includeCountries);

    // The entity's own totals (with the rows' counts) unless narrowed; else the rows' totals.
    static TotalsChoice choose(const std::optional<Entity>& entity, const std::vector<TotalsItem>& rows, bool narrowed);
    // The entity's own totals with the counts of its rows: what `choose` gives when not
    // narrowed, for callers that need not gather the rows' numbers.
    static TotalsChoice entityOwn(const Entity& entity, std::int64_t runningRows, std::int64_t rows);

    friend bool operator==(const TotalsChoice&, const TotalsChoice&) = default;
};

}  // namespace zentor
