// The attribution operations of RevenueCatClient: per-segment metrics from the metric
// charts, the project attribution with its optional campaign scoping, and the searches by
// bundle id that precede it.
#include "ZentorCore/revenuecat/RevenueCatClient.h"

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/revenuecat/RevenueCatAttribution.h"
#include "ZentorCore/revenuecat/RevenueCatError.h"
#include "ZentorCore/revenuecat/RevenueCatTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace zentor {

namespace {

struct MetricChart {
    const char* chart;
    std::optional<std::string> hint;
};

// Trials, then initial conversions (purchases), then revenue, for every segment level.
const MetricChart metricCharts[] = {
    {"trials_new", std::nullopt},
    {"initial_conversion", "initial conversions"},
    {"revenue", "revenue"},
};

const std::map<std::string, std::string> proceedsSelectors{{"revenue_type", "proceeds"}};

// A count rounded half away from zero; nothing when it is not finite or leaves 64 bits.
std::optional<std::int64_t> roundedCount(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::round(value);
    // 2^63 is exactly representable; every double below it and at or above -2^63 fits.
    constexpr double limit = 9223372036854775808.0;
    if (rounded >= limit || rounded < -limit) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// An amount written with two decimals ("%.2f", locale-free) and read back exactly; 0 when
// the text does not read (a sum that is not finite).
Decimal roundedAmount(double value) { return Decimal::parse(formatFixed(value, 2)).value_or(Decimal()); }

std::optional<std::int64_t> checkedSum(std::optional<std::int64_t> a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a.value_or(0), b, &out)) return std::nullopt;
    return out;
}

double sumOr0(const std::map<std::string, double>& sums, const std::string& name) {
    auto found = sums.find(name);
    return found == sums.end() ? 0.0 : found->second;
}

std::string campaignScopingNote(int maxCampaigns) {
    return "Keyword/ad group rows are campaign-scoped only for the top " + formatInt(maxCampaigns) +
           " campaigns; others are unscoped (campaign nil).";
}

bool isBadRequest(const RevenueCatError& error) {
    return error.kind() == RevenueCatError::Kind::api && error.status() == 400;
}

}  // namespace

RevenueCatClient::SegmentMetrics RevenueCatClient::segmentMetrics(const std::string& projectId,
                                                                  const std::string& start, const std::string& end,
                                                                  const std::string& segment,
                                                                  const std::vector<RCChartFilter>& filters,
                                                                  std::stop_token stop) const {
    std::map<std::string, double> trials, purchases, revenue, proceeds;
    SegmentMetrics out;

    for (const auto& metric : metricCharts) {
        const auto answer =
            chart(projectId, metric.chart, start, end, segment, filters, {}, metric.hint, std::nullopt, {}, stop);
        if (!out.currency) out.currency = answer.currency;
        auto& sums = metric.chart == std::string_view("trials_new")           ? trials
                     : metric.chart == std::string_view("initial_conversion") ? purchases
                                                                              : revenue;
        for (const auto& total : answer.totals) sums[total.name] += total.value;
    }

    bool proceedsUsable = false;
    try {
        const auto answer = chart(projectId, "revenue", start, end, segment, filters, {}, std::string("proceeds"),
                                  std::nullopt, proceedsSelectors, stop);
        if (answer.measure && asciiLowercased(*answer.measure).find("proceeds") != std::string::npos) {
            proceedsUsable = true;
            for (const auto& total : answer.totals) proceeds[total.name] += total.value;
        }
    } catch (const RevenueCatError& error) {
        if (!isBadRequest(error)) throw;
    }

    std::set<std::string> names;
    for (const auto* sums : {&trials, &purchases, &revenue, &proceeds}) {
        for (const auto& [name, value] : *sums) names.insert(name);
    }

    AttributedMetrics unattributed{0, 0, Decimal(), proceedsUsable ? std::optional<Decimal>(Decimal()) : std::nullopt,
                                   out.currency};
    bool unattributedUsed = false;
    for (const auto& name : names) {
        if (isOrganic(name)) continue;
        const auto trialCount = roundedCount(sumOr0(trials, name));
        const auto purchaseCount = roundedCount(sumOr0(purchases, name));
        // A count that has no 64-bit value cannot be shown or summed: the row is left out.
        if (!trialCount || !purchaseCount) continue;
        AttributedMetrics metrics{
            trialCount, purchaseCount, roundedAmount(sumOr0(revenue, name)),
            proceedsUsable ? std::optional<Decimal>(roundedAmount(sumOr0(proceeds, name))) : std::nullopt,
            out.currency};
        if (isUnspecified(name)) {
            const auto summedTrials = checkedSum(unattributed.trials, *trialCount);
            const auto summedPurchases = checkedSum(unattributed.purchases, *purchaseCount);
            if (!summedTrials || !summedPurchases) continue;
            unattributed.trials = summedTrials;
            unattributed.purchases = summedPurchases;
            unattributed.revenue = *unattributed.revenue + *metrics.revenue;
            if (proceedsUsable) unattributed.proceeds = *unattributed.proceeds + *metrics.proceeds;
            unattributedUsed = true;
        } else {
            out.byName[name] = std::move(metrics);
        }
    }
    if (unattributedUsed) out.unattributed = std::move(unattributed);
    return out;
}

RevenueCatAttribution RevenueCatClient::projectAttribution(const std::string& projectId, const std::string& start,
                                                           const std::string& end, bool scopeKeywordsByCampaign,
                                                           int maxCampaigns, bool unscopedKeywords,
                                                           std::stop_token stop) const {
    auto campaigns = segmentMetrics(projectId, start, end, campaignSegment, {}, stop);
    if (campaigns.byName.empty() && campaigns.unattributed) throw RevenueCatError::attributionNotSetUp();

    RevenueCatAttribution result;
    result.byCampaign = std::move(campaigns.byName);
    result.unattributed = std::move(campaigns.unattributed);

    for (auto& [name, metrics] : segmentMetrics(projectId, start, end, adGroupSegment, {}, stop).byName)
        result.byAdGroup[{std::nullopt, name}] = std::move(metrics);
    if (unscopedKeywords) {
        for (auto& [name, metrics] : segmentMetrics(projectId, start, end, keywordSegment, {}, stop).byName)
            result.byKeyword[{std::nullopt, std::nullopt, name}] = std::move(metrics);
    }
    if (!scopeKeywordsByCampaign) return result;

    // The best campaigns by revenue, then by trials.
    std::vector<const std::pair<const std::string, AttributedMetrics>*> ranked;
    for (const auto& entry : result.byCampaign) ranked.push_back(&entry);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto* a, const auto* b) {
        const Decimal revenueA = a->second.revenue.value_or(Decimal());
        const Decimal revenueB = b->second.revenue.value_or(Decimal());
        if (revenueA != revenueB) return revenueA > revenueB;
        return a->second.trials.value_or(0) > b->second.trials.value_or(0);
    });
    const auto kept = std::min(ranked.size(), static_cast<std::size_t>(std::max(maxCampaigns, 0)));
    std::vector<std::string> keptNames;
    for (std::size_t i = 0; i < kept; ++i) keptNames.push_back(ranked[i]->first);

    for (const auto& campaign : keptNames) {
        const std::vector<RCChartFilter> filter{{campaignFilter, {campaign}}};
        try {
            for (auto& [name, metrics] : segmentMetrics(projectId, start, end, keywordSegment, filter, stop).byName)
                result.byKeyword[{campaign, std::nullopt, name}] = std::move(metrics);
            for (auto& [name, metrics] : segmentMetrics(projectId, start, end, adGroupSegment, filter, stop).byName)
                result.byAdGroup[{campaign, name}] = std::move(metrics);
        } catch (const RevenueCatError& error) {
            if (!isBadRequest(error)) throw;
            result.notes = {"RevenueCat does not filter by campaign here; keywords are not campaign-scoped."};
            return result;
        }
    }
    if (static_cast<std::size_t>(std::max(maxCampaigns, 0)) < result.byCampaign.size())
        result.notes = {campaignScopingNote(maxCampaigns)};
    return result;
}

RevenueCatAttribution RevenueCatClient::attribution(const RevenueCatTarget& target, const std::string& start,
                                                    const std::string& end, std::shared_ptr<HTTPTransport> transport,
                                                    const std::string& baseURL, bool scopeKeywordsByCampaign,
                                                    int maxCampaigns, bool unscopedKeywords, const Sleeper& sleeper,
                                                    std::stop_token stop) {
    const RevenueCatClient client(target.source(), std::move(transport), baseURL, 3, nullptr, sleeper);
    return client.projectAttribution(target.project.id, start, end, scopeKeywordsByCampaign, maxCampaigns,
                                     unscopedKeywords, stop);
}

RevenueCatAttribution RevenueCatClient::attribution(const std::string& bundleId, const std::string& start,
                                                    const std::string& end, const std::vector<std::string>& keys,
                                                    std::shared_ptr<HTTPTransport> transport,
                                                    const std::string& baseURL, bool scopeKeywordsByCampaign,
                                                    int maxCampaigns, bool unscopedKeywords, const Sleeper& sleeper,
                                                    std::stop_token stop) {
    const auto found = findApp(bundleId, keys, {}, std::move(transport), baseURL, sleeper, stop);
    return found.client.projectAttribution(found.project.id, start, end, scopeKeywordsByCampaign, maxCampaigns,
                                           unscopedKeywords, stop);
}

RevenueCatAttribution RevenueCatClient::attribution(const std::string& bundleId, const std::string& start,
                                                    const std::string& end, bool scopeKeywordsByCampaign,
                                                    int maxCampaigns, bool unscopedKeywords,
                                                    std::stop_token stop) const {
    const RevenueCatClient client(tokenSource_, transport_, baseURL_, 3, nullptr, sleeper_);
    const std::string wanted = asciiLowercased(bundleId);
    for (const auto& project : client.projects(stop)) {
        for (const auto& app : client.apps(project.id, stop)) {
            if (app.bundleId && asciiLowercased(*app.bundleId) == wanted)
                return client.projectAttribution(project.id, start, end, scopeKeywordsByCampaign, maxCampaigns,
                                                 unscopedKeywords, stop);
        }
    }
    throw RevenueCatError::appNotFound(bundleId);
}

}  // namespace zentor
