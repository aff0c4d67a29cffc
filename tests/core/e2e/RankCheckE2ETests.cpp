#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/platform/NumberText.h"
#include "tests/core/e2e/E2ESupport.h"
#include "tools/ads-sim/SimAccount.h"

#include <gtest/gtest.h>

#include <set>

namespace zentor::e2e {
namespace {

constexpr std::uint64_t seed = 20260331;

class RankCheckE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }

    static CheckRequest weeklyCheck(const std::string& adamId) {
        CheckRequest request;
        request.adamId = adamId;
        request.granularity = ImpressionShareGranularity::weekly;
        request.days = 14;
        request.slot = ImpressionShareReportType::firstSlot;
        request.rules = RankRules(1, 1, 0.5, 0);
        request.today = checkDay;
        return request;
    }
};

// The keywords a check must judge, straight from the simulator's records: enabled, not
// deleted, in a campaign of the app that takes part.
std::set<std::int64_t> keywordsTakingPart(SimInstance& sim, const CheckRequest& request) {
    std::set<std::int64_t> ids;
    for (const sim::SimKeyword& keyword : sim.account().keywords) {
        const sim::SimCampaign* campaign = sim.account().campaign(keyword.campaignId);
        if (campaign->adamId != request.adamId || campaign->deleted) continue;
        if (campaign->status != "ENABLED" && !request.includePaused) continue;
        if (keyword.status == "ENABLED" && !keyword.deleted) ids.insert(keyword.id);
    }
    return ids;
}

TEST_F(RankCheckE2E, ACheckJudgesWhatTheAccountHolds) {
    SimInstance sim(seed);
    LiveStack stack(sim);
    const ZentorService service(*stack.client);

    CheckRequest daily = weeklyCheck(sim.app().adamId);
    daily.granularity = ImpressionShareGranularity::daily;
    daily.days = 7;
    daily.slot = ImpressionShareReportType::allSlots;
    daily.includePaused = true;
    daily.rules = RankRules(2, 1, 0.4, 5);
    daily.countries = {sim.account().countriesOfApp(sim.app().adamId).front()};

    struct Case {
        const char* name;
        CheckRequest request;
    };
    for (const Case& c : std::vector<Case>{{"weekly, running campaigns", weeklyCheck(sim.app().adamId)},
                                           {"daily, one country, paused too", daily}}) {
        SCOPED_TRACE(c.name);
        std::vector<CheckProgress> progress;
        const CheckResult result =
            service.check(c.request, [&](const CheckProgress& step) { progress.push_back(step); });
        const CheckResult expected = expectedCheck(sim, *stack.client, c.request);

        // The data are worth judging: keywords in several verdicts.
        ASSERT_GT(expected.statuses.size(), 10u);
        std::set<VerdictKind> verdicts;
        for (const auto& status : expected.statuses) verdicts.insert(status.verdict.kind());
        ASSERT_GE(verdicts.size(), 2u);

        EXPECT_EQ(byRow(result.statuses), byRow(expected.statuses));
        EXPECT_EQ(result.range.start, expected.range.start);
        EXPECT_EQ(result.range.end, expected.range.end);
        EXPECT_EQ(result.appName, expected.appName);
        EXPECT_EQ(result.pausedCampaignIds, expected.pausedCampaignIds);
        EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
        EXPECT_TRUE(std::is_sorted(result.statuses.begin(), result.statuses.end(),
                                   [](const auto& a, const auto& b) { return a.priority > b.priority; }));

        // Every keyword that takes part is judged, with the place and bid the simulator holds.
        std::set<std::int64_t> judged;
        for (const auto& status : result.statuses) {
            judged.insert(status.keywordId);
            const sim::SimKeyword* keyword = sim.server->account().keyword(status.keywordId);
            ASSERT_NE(keyword, nullptr);
            const sim::SimCampaign* campaign = sim.account().campaign(keyword->campaignId);
            EXPECT_EQ(status.campaignId, keyword->campaignId);
            EXPECT_EQ(status.adGroupId, keyword->adGroupId);
            EXPECT_EQ(status.text, keyword->text);
            // One status per country the campaign targets and the check asks for; one without a
            // country when there is none.
            auto asked = [&](const std::string& country) {
                return c.request.countries.empty() || std::find(c.request.countries.begin(), c.request.countries.end(),
                                                                country) != c.request.countries.end();
            };
            if (status.country) {
                EXPECT_NE(std::find(campaign->countries.begin(), campaign->countries.end(), *status.country),
                          campaign->countries.end());
                EXPECT_TRUE(asked(*status.country));
            } else {
                EXPECT_TRUE(std::none_of(campaign->countries.begin(), campaign->countries.end(), asked));
            }
            const std::int64_t bid =
                keyword->bidCents.value_or(sim.account().adGroup(keyword->adGroupId)->defaultBidCents);
            ASSERT_TRUE(status.currentBid.has_value());
            EXPECT_EQ(status.currentBid->value(), *Decimal::parse(sim::centsText(bid)));
            EXPECT_EQ(status.bidInherited, !keyword->bidCents.has_value());
        }
        EXPECT_EQ(judged, keywordsTakingPart(sim, c.request));

        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back().completed, progress.back().total);
    }
}

// Faults on numbered requests. Request 1 is the token request and 2 the campaign list; the
// loads follow, four campaigns at a time.
struct FaultCase {
    const char* name;
    std::map<std::int64_t, sim::ScheduledFault> faults;
    std::optional<int> failsWithStatus;  // the check must fail with the client's error of this status
    // For a check that must complete: how many waits the client's sleeper was asked for, and
    // which ones when the answers name them.
    std::optional<std::vector<double>> waits;
    std::size_t waitCount = 0;
};

TEST_F(RankCheckE2E, InjectedFaultsAreRetriedOrEndTheCheckWithTheClientsError) {
    using sim::FaultKind;
    const std::vector<FaultCase> cases{
        {"429 answers are waited out for as long as they say",
         {{3, {FaultKind::tooMany, 0}},
          {7, {FaultKind::tooMany, 0}},
          {11, {FaultKind::tooMany, 0}},
          {15, {FaultKind::tooMany, 0}}},
         std::nullopt,
         std::vector<double>{3, 3, 3, 3},
         4},
        {"dropped connections are tried again",
         {{4, {FaultKind::drop, 0}}, {10, {FaultKind::drop, 0}}, {17, {FaultKind::drop, 0}}},
         std::nullopt,
         std::nullopt,
         3},
        {"a revoked token is renewed and the check goes on",
         {{5, {FaultKind::revoke, 0}}},
         std::nullopt,
         std::vector<double>{},
         0},
        {"a server error on the campaign list ends the check", {{2, {FaultKind::serverError, 503}}}, 503, {}, 0},
        {"a server error on a campaign's keywords ends the check", {{3, {FaultKind::serverError, 500}}}, 500, {}, 0},
    };

    SimInstance clean(seed);
    LiveStack cleanStack(clean);
    const CheckRequest request = weeklyCheck(clean.app().adamId);
    const CheckResult expected = expectedCheck(clean, *cleanStack.client, request);

    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimInstance faulty(seed, [&](sim::SimOptions& options) {
            options.faults.scheduled = c.faults;
            options.faults.retryAfterSeconds = 3;
        });
        LiveStack stack(faulty);
        const ZentorService service(*stack.client);
        if (c.failsWithStatus) {
            try {
                service.check(request);
                ADD_FAILURE() << "the check completed";
            } catch (const AdsAPIError& error) {
                EXPECT_EQ(error.statusCode(), c.failsWithStatus);
            }
            continue;
        }
        const CheckResult result = service.check(request);
        EXPECT_EQ(byRow(result.statuses), byRow(expected.statuses));
        EXPECT_EQ(result.appName, expected.appName);
        EXPECT_TRUE(result.warnings.empty());
        EXPECT_EQ(stack.sleeper.waits().size(), c.waitCount);
        if (c.waits) {
            EXPECT_EQ(stack.sleeper.waits(), *c.waits);
        }
        // Only the revoked token asks for renewal; a retry reuses the token it has.
        EXPECT_EQ(stack.tokenRequests() > 1, c.faults.begin()->second.kind == FaultKind::revoke);
    }
}

// Faults drawn at random rates: whatever happens, a check that completes says what the same
// account says without faults; one that cannot complete fails with the client's error.
TEST_F(RankCheckE2E, RandomFaultsNeverGiveAWrongResult) {
    int completed = 0;
    for (std::uint64_t accountSeed : {101u, 102u, 103u, 104u, 105u, 106u, 107u, 108u}) {
        SCOPED_TRACE("seed " + formatInt(static_cast<std::int64_t>(accountSeed)));
        SimInstance clean(accountSeed);
        LiveStack cleanStack(clean);
        const CheckRequest request = weeklyCheck(clean.app().adamId);
        const CheckResult expected = expectedCheck(clean, *cleanStack.client, request);

        SimInstance faulty(accountSeed, [](sim::SimOptions& options) {
            options.faults.rate429 = 0.1;
            options.faults.rate5xx = 0.02;
            options.faults.dropRate = 0.1;
        });
        LiveStack stack(faulty);
        const ZentorService service(*stack.client);
        CheckResult result;
        try {
            result = service.check(request);
        } catch (const AdsAPIError& error) {
            // A server error, or rate limits that outlasted every try.
            EXPECT_EQ(error.kind(), AdsAPIError::Kind::api);
            ASSERT_TRUE(error.statusCode().has_value());
            EXPECT_TRUE(*error.statusCode() >= 500 || *error.statusCode() == 429) << *error.statusCode();
            continue;
        } catch (const TransportError& error) {
            EXPECT_EQ(error.kind, TransportError::Kind::connectionLost);
            continue;
        }
        ++completed;
        // A keyword report that failed costs only its campaign's suggested bids, and says so.
        std::vector<KeywordRankStatus> adjusted = expected.statuses;
        for (const std::string& warning : result.warnings) {
            bool named = false;
            for (auto& status : adjusted) {
                if (warning.rfind("Suggested bids unavailable for campaign " + formatInt(*status.campaignId) + ":",
                                  0) == 0) {
                    status.suggestedBid.reset();
                    named = true;
                }
            }
            EXPECT_TRUE(named) << warning;
        }
        EXPECT_EQ(byRow(result.statuses), byRow(adjusted));
        EXPECT_EQ(result.appName, expected.appName);
    }
    RecordProperty("completed", completed);
    // The rates are low enough that most runs get through on retries.
    EXPECT_GT(completed, 0);
}

}  // namespace
}  // namespace zentor::e2e
