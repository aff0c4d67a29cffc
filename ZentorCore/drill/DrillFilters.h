#pragma once

#include "ZentorCore/drill/DrillTree.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The status filter of a drill screen; raw value, identifier and title are one text.
enum class StatusFilter { all, running, paused, onHold };

const std::vector<StatusFilter>& allStatusFilters();
std::string rawValue(StatusFilter filter);  // "All", "Running", "Paused", "On hold"
std::optional<StatusFilter> parseStatusFilter(std::string_view text);

// `all` matches every state; each other filter only the state of the same name.
bool matches(StatusFilter filter, RowState state);

// The filters of a drill screen: a status and a set of upper-case country codes (empty: no
// country filter).
class DrillFilters {
public:
    DrillFilters() = default;
    // Upper-cases every code it is given.
    DrillFilters(StatusFilter status, const std::set<std::string>& countries);

    StatusFilter status() const { return status_; }
    const std::set<std::string>& countries() const { return countries_; }

    bool isActive() const;
    bool matches(RowState state) const { return zentor::matches(status_, state); }
    // An empty filter matches every row; otherwise a row matches when any of its codes is in
    // the set. A row without codes matches no country filter.
    bool matchesCountries(const std::optional<std::vector<std::string>>& rowCountries) const;

    // Every code any campaign targets, upper-cased, once each, in plain text order.
    static std::vector<std::string> countriesOf(const std::vector<CampaignNode>& campaigns);

    friend bool operator==(const DrillFilters&, const DrillFilters&) = default;

private:
    StatusFilter status_ = StatusFilter::all;
    std::set<std::string> countries_;
};

}  // namespace zentor
