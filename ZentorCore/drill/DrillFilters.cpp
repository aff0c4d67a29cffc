#include "ZentorCore/drill/DrillFilters.h"

#include "ZentorCore/platform/Unicode.h"

namespace zentor {

const std::vector<StatusFilter>& allStatusFilters() {
    static const std::vector<StatusFilter> filters = {StatusFilter::all, StatusFilter::running, StatusFilter::paused,
                                                      StatusFilter::onHold};
    return filters;
}

std::string rawValue(StatusFilter filter) {
    switch (filter) {
        case StatusFilter::all: return "All";
        case StatusFilter::running: return "Running";
        case StatusFilter::paused: return "Paused";
        case StatusFilter::onHold: return "On hold";
    }
    return "All";
}

std::optional<StatusFilter> parseStatusFilter(std::string_view text) {
    for (StatusFilter filter : allStatusFilters()) {
        if (rawValue(filter) == text) return filter;
    }
    return std::nullopt;
}

bool matches(StatusFilter filter, RowState state) {
    switch (filter) {
        case StatusFilter::all: return true;
        case StatusFilter::running: return state == RowState::running;
        case StatusFilter::paused: return state == RowState::paused;
        case StatusFilter::onHold: return state == RowState::onHold;
    }
    return false;
}

DrillFilters::DrillFilters(StatusFilter status, const std::set<std::string>& countries) : status_(status) {
    for (const auto& code : countries) countries_.insert(unicodeUppercased(code));
}

bool DrillFilters::isActive() const { return status_ != StatusFilter::all || !countries_.empty(); }

bool DrillFilters::matchesCountries(const std::optional<std::vector<std::string>>& rowCountries) const {
    if (countries_.empty()) return true;
    if (!rowCountries) return false;
    for (const auto& code : *rowCountries) {
        if (countries_.contains(unicodeUppercased(code))) return true;
    }
    return false;
}

std::vector<std::string> DrillFilters::countriesOf(const std::vector<CampaignNode>& campaigns) {
    std::set<std::string> codes;
    for (const auto& campaign : campaigns) {
        if (!campaign.countries) continue;
        for (const auto& code : *campaign.countries) codes.insert(unicodeUppercased(code));
    }
    return {codes.begin(), codes.end()};
}

}  // namespace zentor
