#pragma once

#include "ZentorCore/drill/DrillFilters.h"
#include "ZentorCore/drill/DrillTree.h"
#include "ZentorCore/drill/OrderedDrillRows.h"
#include "ZentorCore/drill/TotalsItem.h"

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
    // The same for a table's rows as it shows them, summed where they are kept.
    static TotalsChoice choose(const std::optional<Entity>& entity, const OrderedDrillRows& rows, bool narrowed);

    friend bool operator==(const TotalsChoice&, const TotalsChoice&) = default;
};

}  // namespace zentor
