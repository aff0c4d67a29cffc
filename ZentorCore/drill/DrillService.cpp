#include "ZentorCore/drill/DrillService.h"

#include "ZentorCore/api/DateRangeSplitter.h"
#include "ZentorCore/drill/DrillDownBuilder.h"
#include "ZentorCore/platform/BoundedParallel.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/DrillTiming.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/ThreadTask.h"

#include <future>

namespace zentor {

namespace {

std::string descriptionOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->description();
    return error.what();
}

// A request on a thread of its own; the caller's stop reaches it through `stop`.
template <typename Operation>
auto startRequest(Operation operation) {
    return startThreadTask(std::move(operation));
}

// The outcome of a request whose failure is kept as a value.
template <typename Rows>
struct Outcome {
    std::optional<Rows> rows;
    std::exception_ptr failure;
};

template <typename Rows, typename Operation>
auto startKeptRequest(Operation operation) {
    return startThreadTask([operation = std::move(operation)]() -> Outcome<Rows> {
        try {
            return {operation(), nullptr};
        } catch (...) {
            return {std::nullopt, std::current_exception()};
        }
    });
}

// The description of a kept failure; rethrows a cancellation.
std::string keptFailureDescription(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        return descriptionOf(error);
    }
}

bool isActiveRow(const EntityReportRow& row) {
    const auto& metrics = *row.totalMetrics;
    if (metrics.impressions && *metrics.impressions > 0) return true;
    return reportRowSpend(row) > Decimal(0);
}

}  // namespace

DrillOverview DrillService::drillOverview(const std::string& adamId, const DayRange& range,
                                          std::stop_token stop) const {
    std::stop_source requests;
    std::stop_callback forward(stop, [&] { requests.request_stop(); });
    auto token = requests.get_token();

    auto report = startKeptRequest<std::vector<EntityReportRow>>([&, token] {
        return DrillTiming::measure("PHASE campaign report",
                                    [&] { return client_.campaignReport(range.start, range.end, token); });
    });
    auto list = startRequest([&, token] {
        return DrillTiming::measure("PHASE campaign list", [&] { return client_.campaigns(adamId, token); });
    });

    DrillOverview overview;
    overview.range = range;
    try {
        overview.campaigns = list.get();
    } catch (...) {
        requests.request_stop();  // the report is given up; its future waits for it to end
        throw;
    }
    std::erase_if(overview.campaigns, [](const Campaign& c) { return c.deleted.value_or(false); });

    auto outcome = report.get();
    if (outcome.failure) {
        overview.warnings.push_back("Campaign numbers unavailable: " + keptFailureDescription(outcome.failure));
        overview.reportOK = false;
    } else {
        overview.campaignRows = std::move(*outcome.rows);
        overview.reportOK = true;
    }

    for (const auto& row : overview.campaignRows) {
        if (!row.metadata || !row.totalMetrics) continue;
        auto id = row.metadata->id ? row.metadata->id : row.metadata->campaignId;
        if (id && isActiveRow(row)) overview.activeIds.insert(*id);
    }

    DrillTiming::log([&] {
        return "PHASE overview ready: " + formatInt(static_cast<std::int64_t>(overview.campaigns.size())) +
               " campaigns, " + formatInt(static_cast<std::int64_t>(overview.activeIds.size())) + " active";
    });
    return overview;
}

DrillOverview DrillService::drillOverview(const std::string& adamId, ImpressionShareGranularity granularity, int days,
                                          TimePoint today, std::stop_token stop) const {
    return drillOverview(adamId, DateRangeSplitter::lookback(days, granularity, today), stop);
}

CampaignChildren DrillService::drillChildren(const Campaign& campaign, const DrillOverview& overview,
                                             std::stop_token stop) const {
    bool active = overview.isActive(campaign);
    double started = DrillTiming::now();

    std::stop_source requests;
    std::stop_callback forward(stop, [&] { requests.request_stop(); });
    auto token = requests.get_token();
    const std::int64_t id = campaign.id;
    const DayRange range = overview.range;

    auto adGroupList = startRequest([&, token] { return client_.adGroups(id, token); });
    auto keywordList = startRequest([&, token] { return client_.keywords(id, token); });
    std::future<std::vector<EntityReportRow>> adGroupReport;
    std::future<std::vector<KeywordReportRow>> keywordReport;
    if (active) {
        adGroupReport = startRequest([&, token] { return client_.adGroupReport(id, range.start, range.end, token); });
        keywordReport =
            startRequest([&, token] { return client_.keywordReport(id, range.start, range.end, std::nullopt, token); });
    }

    // A report that cannot be read fails the campaign like a list does: its rows would
    // otherwise be missing, and the tree would show the numbers it never read as zeros.
    CampaignChildren children;
    try {
        if (active) {
            children.adGroupRows = adGroupReport.get();
            children.keywordRows = keywordReport.get();
        }
        children.adGroups = adGroupList.get();
        children.keywords = keywordList.get();
    } catch (...) {
        // The other requests are given up; the futures wait for them as they go.
        requests.request_stop();
        throw;
    }
    if (stop.stop_requested()) throw CancelledError();

    DrillTiming::log([&] {
        return "PHASE campaign " + formatInt(id) + " " + (active ? "active" : "idle") + ": " +
               formatInt(static_cast<std::int64_t>(children.adGroups.size())) + " groups, " +
               formatInt(static_cast<std::int64_t>(children.keywords.size())) + " keywords, " +
               formatFixed(DrillTiming::now() - started, 2) + "s";
    });
    return children;
}

LoadedCampaign DrillService::loadDrillCampaign(const Campaign& campaign, const DrillOverview& overview,
                                               std::stop_token stop) const {
    CampaignChildren children = drillChildren(campaign, overview, stop);
    CampaignNode node = overview.node(campaign, children);
    return LoadedCampaign{campaign, std::move(children), std::move(node)};
}

void DrillService::loadDrillChildren(const std::vector<Campaign>& campaigns, const DrillOverview& overview,
                                     int concurrency, const std::function<void(const DrillLoadEvent&)>& onEvent,
                                     std::stop_token stop) const {
    std::size_t limit = concurrency >= 2 ? static_cast<std::size_t>(concurrency) : 1;
    boundedParallelAsEachFinishes(
        campaigns, limit,
        [&](const Campaign& campaign, std::stop_token token) -> std::optional<DrillLoadEvent> {
            try {
                return DrillLoadEvent(loadDrillCampaign(campaign, overview, token));
            } catch (const CancelledError& error) {
                // Only the caller's stop ends a campaign without a word; a request cancelled
                // below us is a failure of that campaign like any other.
                if (token.stop_requested()) return std::nullopt;
                return DrillLoadEvent(DrillLoadFailure{campaign, descriptionOf(error)});
            } catch (const std::exception& error) {
                return DrillLoadEvent(DrillLoadFailure{campaign, descriptionOf(error)});
            }
        },
        [&](std::optional<DrillLoadEvent> event) {
            if (event) onEvent(*event);
        },
        stop);
}

DrillDownResult DrillService::drillDown(const std::string& adamId, const DayRange& range, bool activeOnly,
                                        const CheckProgressHandler& progress, std::stop_token stop) const {
    auto report = [&](std::int64_t completed, std::int64_t total, std::string message) {
        if (progress) progress(CheckProgress{completed, total, std::move(message)});
    };
    report(0, 1, "Loading campaigns");
    DrillOverview overview = drillOverview(adamId, range, stop);

    std::vector<Campaign> active = overview.activeCampaigns();
    std::vector<Campaign> idle = activeOnly ? std::vector<Campaign>{} : overview.idleCampaigns();
    const auto activeCount = static_cast<std::int64_t>(active.size());
    const auto total = activeCount + static_cast<std::int64_t>(idle.size());

    DrillCollector collector(overview.warnings);
    report(0, std::max<std::int64_t>(total, 1), "Loaded 0 of " + counted(activeCount, "active campaign"));

    auto onEvent = [&](const DrillLoadEvent& event) {
        std::int64_t done = collector.record(event);
        report(done, total, "Loaded " + formatInt(done) + " of " + counted(total, "campaign"));
    };
    for (const auto* list : {&active, &idle}) {
        if (list->empty()) continue;
        loadDrillChildren(*list, overview, drillConcurrency, onEvent, stop);
        DrillTiming::log([&] {
            return std::string("PHASE ") + (list == &active ? "active" : "idle") + " children done (" +
                   formatInt(static_cast<std::int64_t>(list->size())) + " campaigns)";
        });
        if (stop.stop_requested()) break;
    }
    if (stop.stop_requested()) throw CancelledError();

    auto loaded = collector.takeNodes();
    std::vector<CampaignNode> campaigns = overview.skeleton();
    for (auto& node : campaigns) {
        if (auto found = loaded.find(node.id); found != loaded.end()) node = std::move(found->second);
    }
    return DrillDownResult{DrillDownBuilder::sortedBySpend(std::move(campaigns)), overview.range, collector.warnings()};
}

DrillDownResult DrillService::drillDown(const std::string& adamId, ImpressionShareGranularity granularity, int days,
                                        TimePoint today, bool activeOnly, const CheckProgressHandler& progress,
                                        std::stop_token stop) const {
    return drillDown(adamId, DateRangeSplitter::lookback(days, granularity, today), activeOnly, progress, stop);
}

}  // namespace zentor
