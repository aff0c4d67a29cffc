#include "ZentorCore/drill/DrillService.h"
#include "ZentorCore/drill/TotalsItem.h"
#include "ZentorCore/platform/Error.h"
#include "ZentorCore/platform/NumberText.h"
#include "tests/core/e2e/E2ESupport.h"
#include "tools/ads-sim/SimAccount.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stop_token>

namespace zentor::e2e {
namespace {

class DrillE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }
};

DayRange drillRange(std::chrono::sys_days start) { return DayRange(start, lastDay); }

// What the tree must show for a simulator entity: its keywords' numbers summed over the
// range, worked out from the simulator's records rather than from any answer. Installs
// beyond taps are the report's share for the entity as a whole.
DrillMetrics simulatorMetrics(const sim::SimMetrics& total, const std::string& currency) {
    DrillMetrics metrics;
    metrics.spend = *Decimal::parse(sim::centsText(total.spendCents));
    metrics.currency = currency;
    metrics.impressions = total.impressions;
    metrics.taps = total.taps;
    metrics.installs = total.installs;
    metrics.totalInstalls = total.installs + total.taps / 20;
    return metrics;
}

sim::SimMetrics keywordTotal(const sim::SimAccount& account, const sim::SimKeyword& keyword, const DayRange& range) {
    return account.keywordMetrics(keyword, std::chrono::floor<std::chrono::days>(range.start),
                                  std::chrono::floor<std::chrono::days>(range.end));
}

// Checks one campaign node, its ad groups and its keywords against the simulator; returns
// whether the campaign had activity in the range.
bool expectCampaignMatches(const sim::SimAccount& account, const sim::SimCampaign& campaign, const CampaignNode& node,
                           const DayRange& range) {
    SCOPED_TRACE(campaign.name);
    const std::string currency = account.currencyOf(campaign.orgId);
    EXPECT_EQ(node.name, campaign.name);
    EXPECT_EQ(node.status, campaign.status == "ENABLED" ? "RUNNING" : "PAUSED");
    EXPECT_EQ(node.isPaused, campaign.status != "ENABLED");
    EXPECT_TRUE(node.childrenLoaded);

    sim::SimMetrics campaignTotal;
    std::map<std::int64_t, const AdGroupNode*> groups;
    for (const AdGroupNode& group : node.adGroups) groups[group.id] = &group;
    EXPECT_EQ(groups.size(), account.adGroupsOfCampaign(campaign.id).size());
    for (std::size_t groupIndex : account.adGroupsOfCampaign(campaign.id)) {
        const sim::SimAdGroup& group = account.adGroups[groupIndex];
        auto found = groups.find(group.id);
        if (found == groups.end()) {
            ADD_FAILURE() << "ad group " << group.id << " is missing";
            continue;
        }
        const AdGroupNode& groupNode = *found->second;
        EXPECT_EQ(groupNode.name, group.name);
        EXPECT_EQ(groupNode.isPaused, group.status != "ENABLED");

        sim::SimMetrics groupTotal;
        std::map<std::int64_t, const KeywordNode*> keywords;
        for (const KeywordNode& keyword : groupNode.keywords) keywords[keyword.id] = &keyword;
        std::size_t expectedKeywords = 0;
        for (std::size_t index : account.keywordsOfCampaign(campaign.id)) {
            const sim::SimKeyword& keyword = account.keywords[index];
            if (keyword.adGroupId != group.id) continue;
            ++expectedKeywords;
            const sim::SimMetrics total = keywordTotal(account, keyword, range);
            groupTotal += total;
            auto keywordNode = keywords.find(keyword.id);
            if (keywordNode == keywords.end()) {
                ADD_FAILURE() << "keyword " << keyword.id << " is missing";
                continue;
            }
            const KeywordNode& k = *keywordNode->second;
            EXPECT_EQ(k.text, keyword.text);
            EXPECT_EQ(k.matchType, keyword.matchType);
            EXPECT_EQ(k.isPaused, keyword.status != "ENABLED");
            const Decimal bid = *Decimal::parse(sim::centsText(keyword.bidCents.value_or(group.defaultBidCents)));
            EXPECT_EQ(k.bid ? std::optional(k.bid->value()) : std::nullopt, std::optional(bid));
            EXPECT_EQ(k.bidInherited, !keyword.bidCents.has_value());
            EXPECT_EQ(k.metrics, simulatorMetrics(total, currency)) << "keyword " << keyword.id;
        }
        EXPECT_EQ(keywords.size(), expectedKeywords);
        EXPECT_EQ(groupNode.metrics, simulatorMetrics(groupTotal, currency)) << "ad group " << group.id;
        campaignTotal += groupTotal;
    }
    EXPECT_EQ(node.metrics, simulatorMetrics(campaignTotal, currency));
    return campaignTotal.impressions > 0 || campaignTotal.spendCents > 0;
}

TEST_F(DrillE2E, TheTreeHoldsTheSimulatorsEntitiesAndItsTotalsAreTheReportsSums) {
    SimInstance sim(41);
    const std::chrono::sys_days firstDay = sim.account().firstDay;
    struct Case {
        const char* name;
        DayRange range;
        bool pausedAreIdle;
    };
    // Paused campaigns stopped half-way through the simulator's days: the late range finds
    // them idle, the whole range active.
    const std::vector<Case> cases{
        {"every active day", drillRange(firstDay), false},
        {"the last ten days", drillRange(lastDay - std::chrono::days{9}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveStack stack(sim);
        const DrillService service(*stack.client);
        std::vector<CheckProgress> progress;
        const DrillDownResult result = service.drillDown(sim.app().adamId, c.range, false,
                                                         [&](const CheckProgress& step) { progress.push_back(step); });

        EXPECT_EQ(result.range, c.range);
        EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
        std::map<std::int64_t, const CampaignNode*> nodes;
        for (const CampaignNode& node : result.campaigns) nodes[node.id] = &node;

        std::size_t appCampaigns = 0, running = 0, active = 0, pausedActive = 0;
        for (const sim::SimCampaign& campaign : sim.account().campaigns) {
            if (campaign.adamId != sim.app().adamId || campaign.deleted) continue;
            ++appCampaigns;
            if (campaign.status == "ENABLED") ++running;
            auto node = nodes.find(campaign.id);
            if (node == nodes.end()) {
                ADD_FAILURE() << "campaign " << campaign.id << " is missing";
                continue;
            }
            if (expectCampaignMatches(sim.account(), campaign, *node->second, c.range)) {
                ++active;
                if (campaign.status != "ENABLED") ++pausedActive;
            }
        }
        EXPECT_EQ(result.campaigns.size(), appCampaigns);
        EXPECT_EQ(pausedActive == 0, c.pausedAreIdle);
        ASSERT_GT(active, 0u);
        // Idle campaigns cost no report requests.
        EXPECT_EQ(stack.transport->sentTo(stack.endpoints.apiBaseURL + "/reports/apps/keywords/query"),
                  static_cast<int>(active));
        for (std::size_t i = 1; i < result.campaigns.size(); ++i)
            EXPECT_GE(result.campaigns[i - 1].metrics.spend, result.campaigns[i].metrics.spend);

        // The totals of the campaigns screen are the sums of the account's campaign report
        // over the app's campaigns.
        std::vector<TotalsItem> items;
        for (const CampaignNode& node : result.campaigns)
            items.push_back({node.metrics, node.attributed, node.state()});
        const DrillTotals totals(items);
        DrillMetrics reportSum = DrillMetrics::zero();
        std::vector<std::int64_t> accountCampaigns;
        for (const Campaign& campaign : stack.client->campaigns(std::nullopt)) accountCampaigns.push_back(campaign.id);
        for (const EntityReportRow& row : stack.client->campaignReport(accountCampaigns, c.range.start, c.range.end)) {
            ASSERT_TRUE(row.metadata && row.metadata->id && row.totalMetrics);
            if (!nodes.contains(*row.metadata->id)) continue;
            const ReportMetrics& metrics = *row.totalMetrics;
            reportSum.spend += metrics.localSpend->value();
            reportSum.currency = metrics.localSpend->currency;
            reportSum.impressions += *metrics.impressions;
            reportSum.taps += *metrics.taps;
            reportSum.installs += *metrics.tapInstalls;
            reportSum.totalInstalls += *metrics.totalInstalls;
        }
        EXPECT_GT(reportSum.spend, Decimal());
        EXPECT_EQ(totals.metrics, reportSum);
        EXPECT_EQ(totals.total, static_cast<std::int64_t>(appCampaigns));
        EXPECT_EQ(totals.running, static_cast<std::int64_t>(running));

        ASSERT_FALSE(progress.empty());
        const auto all = static_cast<std::int64_t>(appCampaigns);
        EXPECT_EQ(progress.back(),
                  (CheckProgress{all, all, "Loaded " + formatInt(all) + " of " + formatInt(all) + " campaigns"}));
    }
}

// A stop while campaigns load ends the load through the live transport with CancelledError
// and no progress after it.
TEST_F(DrillE2E, AStopDuringTheLoadCancelsIt) {
    SimInstance sim(42);
    LiveStack stack(sim);
    const DrillService service(*stack.client);
    std::stop_source stop;
    bool reportedAfterStop = false;
    const CheckProgressHandler progress = [&](const CheckProgress& step) {
        if (stop.stop_requested()) reportedAfterStop = true;
        if (step.completed == 1) stop.request_stop();
    };
    EXPECT_THROW(
        service.drillDown(sim.app().adamId, drillRange(sim.account().firstDay), false, progress, stop.get_token()),
        CancelledError);
    EXPECT_TRUE(stop.stop_requested());
    EXPECT_FALSE(reportedAfterStop);
}

}  // namespace
}  // namespace zentor::e2e
