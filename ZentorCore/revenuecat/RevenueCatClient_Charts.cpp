// The chart endpoints of RevenueCatClient: one chart with its 400 fallbacks, chart options,
// and the tests that classify segment rows.
#include "ZentorCore/revenuecat/RevenueCatClient.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatRateLimiter.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

using nlohmann::json;

// RevenueCat asks for a resolution by the id its chart options give it; "0" is the day.
constexpr const char* dayResolutionId = "0";
// The realtime charts are the ones RevenueCat's dashboard shows (and its default); the options
// are asked of the same charts as the data.
constexpr const char* realtimeCharts = "true";

bool chartsContains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Lower-cased, "_" and "-" as spaces.
std::string normalForm(const std::string& text) {
    std::string out = asciiLowercased(text);
    std::replace(out.begin(), out.end(), '_', ' ');
    std::replace(out.begin(), out.end(), '-', ' ');
    return out;
}

std::string chartsTrimmed(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(characters) - first + 1));
}

// The lower-cased name trimmed of spaces and tabs.
std::string rowKey(const std::string& name) { return asciiLowercased(chartsTrimmed(name, " \t")); }

// The segment RevenueCat names as supported in a 400's message, of the current segment's kind.
std::optional<std::string> supportedSegment(const std::optional<std::string>& message, const std::string& current) {
    if (!message) return std::nullopt;
    const auto marker = message->find("Supported segments");
    if (marker == std::string::npos) return std::nullopt;
    const auto colon = message->find(':', marker);
    if (colon == std::string::npos) return std::nullopt;

    std::vector<RCChartOptions::Entry> pieces;
    std::string_view rest = std::string_view(*message).substr(colon + 1);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const auto piece = chartsTrimmed(rest.substr(0, comma), " .\n\"");
        if (!piece.empty()) pieces.push_back({piece, piece});
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }

    const std::string lowered = asciiLowercased(current);
    std::string kind;
    if (chartsContains(lowered, "keyword"))
        kind = "keyword";
    else if (chartsContains(lowered, "ad_group") || chartsContains(lowered, "adgroup"))
        kind = "ad group";
    else if (chartsContains(lowered, "campaign"))
        kind = "campaign";
    else
        return std::nullopt;
    auto picked = RevenueCatClient::pick(pieces, kind);
    if (!picked) return std::nullopt;
    return picked->id;
}

json filterList(const std::vector<RCChartFilter>& filters, const std::vector<RCChartFilter>& soft) {
    json list = json::array();
    for (const auto* group : {&filters, &soft}) {
        for (const auto& filter : *group) list.push_back({{"name", filter.name}, {"values", filter.values}});
    }
    return list;
}

std::vector<RCChartOptions::Entry> optionEntries(const json& document, const char* member) {
    std::vector<RCChartOptions::Entry> entries;
    auto found = document.find(member);
    if (found == document.end() || !found->is_array()) return entries;
    for (const auto& element : *found) {
        if (element.is_string()) {
            entries.push_back({element.get<std::string>(), element.get<std::string>()});
        } else if (element.is_object()) {
            auto id = decodePlainString(element, "id");
            if (!id) id = decodePlainString(element, "name");
            if (!id) continue;
            auto name = decodePlainString(element, "display_name");
            if (!name) name = decodePlainString(element, "name");
            entries.push_back({*id, name.value_or(*id)});
        }
    }
    return entries;
}

}  // namespace

RCChartResult RevenueCatClient::chart(const std::string& projectId, const std::string& chart, const std::string& start,
                                      const std::string& end, const std::optional<std::string>& segment,
                                      const std::vector<RCChartFilter>& filters,
                                      const std::vector<RCChartFilter>& softFilters,
                                      const std::optional<std::string>& measureHint,
                                      const std::optional<std::string>& currency,
                                      const std::map<std::string, std::string>& selectors, std::stop_token stop) const {
    std::optional<std::string> currentSegment = segment;
    std::vector<RCChartFilter> currentSoft = softFilters;
    bool switched = false;
    std::vector<std::string> dropped;
    const auto limiter = limiter_ ? limiter_ : RevenueCatRateLimiter::shared(baseURL_ + "|" + projectId);

    for (;;) {
        QueryItems query{
            {"start_date", start}, {"end_date", end}, {"resolution", dayResolutionId}, {"realtime", realtimeCharts}};
        if (currentSegment) {
            query.emplace_back("segment", *currentSegment);
            query.emplace_back("limit_num_segments", "1000");
        }
        if (currency) query.emplace_back("currency", *currency);
        if (!selectors.empty()) query.emplace_back("selectors", dumpJSON(json(selectors)));
        if (!filters.empty() || !currentSoft.empty())
            query.emplace_back("filters", dumpJSON(filterList(filters, currentSoft)));

        limiter->acquire(sleeper_, stop);
        try {
            auto result = parseChart(get({"projects", projectId, "charts", chart}, query, stop), measureHint);
            result.segmentUsed = currentSegment;
            result.droppedFilters = dropped;
            return result;
        } catch (const RevenueCatError& error) {
            if (error.kind() != RevenueCatError::Kind::api || error.status() != 400) throw;
            if (currentSegment && !switched) {
                if (auto supported = supportedSegment(error.message(), *currentSegment);
                    supported && *supported != *currentSegment) {
                    currentSegment = supported;
                    switched = true;
                    continue;
                }
            }
            if (currentSoft.empty()) throw;
            for (const auto& filter : currentSoft) dropped.push_back(filter.name);
            currentSoft.clear();
        }
    }
}

RCChartOptions RevenueCatClient::options(const std::string& projectId, const std::string& chart,
                                         std::stop_token stop) const {
    const Bytes body = get({"projects", projectId, "charts", chart, "options"}, {{"realtime", realtimeCharts}}, stop);
    auto document = json::parse(body.begin(), body.end(), nullptr, false);
    if (document.is_discarded()) throw RevenueCatError::decoding("not JSON");
    if (!document.is_object()) document = json::object();
    return {optionEntries(document, "segments"), optionEntries(document, "filters")};
}

std::optional<RCChartOptions::Entry> RevenueCatClient::pick(const std::vector<RCChartOptions::Entry>& entries,
                                                            const std::string& kind) {
    std::optional<RCChartOptions::Entry> best;
    int bestScore = -1;
    for (const auto& entry : entries) {
        const std::string id = normalForm(entry.id);
        const std::string name = normalForm(entry.name);
        const std::string both = id + " | " + name;
        bool matches = false;
        if (kind == "ad group")
            matches = chartsContains(both, "ad group") || chartsContains(both, "adgroup");
        else if (kind == "campaign")
            matches = chartsContains(both, "campaign") && !chartsContains(both, "ad group");
        else
            matches = chartsContains(both, kind);
        if (!matches) continue;

        const std::string scored = id + " " + name;
        int score = chartsContains(scored, "apple") ? 2 : 0;
        if (chartsContains(scored, "search ads") || chartsContains(scored, " asa") || scored.starts_with("asa"))
            score += 2;
        if (score > bestScore) {
            best = entry;
            bestScore = score;
        }
    }
    return best;
}

std::string RevenueCatClient::appFilterName(const std::string& chart) {
    return chart == "initial_conversion" ? "first_app_id" : "app_id";
}

bool RevenueCatClient::isUnspecified(const std::string& name) {
    const std::string key = rowKey(name);
    for (const char* text : {"", "unspecified", "unknown", "none", "(none)", "null", "other", "total"}) {
        if (key == text) return true;
    }
    return false;
}

bool RevenueCatClient::isOrganic(const std::string& name) {
    const std::string key = rowKey(name);
    return key == "organic" || key == "total";
}

}  // namespace zentor
