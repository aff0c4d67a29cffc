#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/Crypto.h"
#include "helpers/TempDir.h"
#include "tools/ads-sim/SimAccount.h"
#include "tools/ads-sim/SimOptions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace zentor::sim {
namespace {

constexpr std::chrono::sys_days lastDay{std::chrono::year{2026} / 3 / 31};

std::vector<Json> everything(const SimAccount& account) {
    std::vector<Json> out;
    for (const auto& c : account.campaigns) out.push_back(account.campaignJson(c));
    for (const auto& g : account.adGroups) out.push_back(account.adGroupJson(g));
    for (const auto& k : account.keywords) out.push_back(account.keywordJson(k));
    return out;
}

TEST(SimAccount, SameSeedGivesSameAccountAndAnotherSeedAnotherOne) {
    SimSizes sizes{
        .accounts = 2, .apps = 2, .campaigns = 3, .adGroups = 2, .keywords = 5, .searchTerms = 10, .days = 14};
    auto a = SimAccount::generate(42, sizes, lastDay);
    auto b = SimAccount::generate(42, sizes, lastDay);
    auto c = SimAccount::generate(43, sizes, lastDay);
    EXPECT_EQ(everything(a), everything(b));
    EXPECT_NE(everything(a), everything(c));
    const SimKeyword& keyword = a.keywords.front();
    EXPECT_EQ(a.keywordMetrics(keyword, a.firstDay, a.lastDay).impressions,
              b.keywordMetrics(b.keywords.front(), b.firstDay, b.lastDay).impressions);
}

TEST(SimAccount, SizesAreCountsPerParentAndBothStatusesOccur) {
    SimSizes sizes{
        .accounts = 2, .apps = 3, .campaigns = 4, .adGroups = 2, .keywords = 6, .searchTerms = 4, .days = 10};
    auto account = SimAccount::generate(7, sizes, lastDay);
    EXPECT_EQ(account.orgs.size(), 2u);
    EXPECT_EQ(account.apps.size(), 6u);
    EXPECT_EQ(account.campaigns.size(), 24u);
    EXPECT_EQ(account.adGroups.size(), 48u);
    EXPECT_EQ(account.keywords.size(), 288u);
    EXPECT_EQ(account.lastDay - account.firstDay, std::chrono::days{9});
    std::set<std::string> statuses;
    for (const auto& campaign : account.campaigns) statuses.insert(campaign.status);
    EXPECT_EQ(statuses, (std::set<std::string>{"ENABLED", "PAUSED"}));
    // More keywords per ad group than search terms still gives distinct keywords in a group.
    std::set<std::pair<std::int64_t, std::string>> seen;
    for (const auto& keyword : account.keywords)
        EXPECT_TRUE(seen.insert({keyword.adGroupId, keyword.text + "/" + keyword.matchType}).second) << keyword.text;
    std::set<std::int64_t> ids;
    for (const auto& keyword : account.keywords) ids.insert(keyword.id);
    for (const auto& group : account.adGroups) ids.insert(group.id);
    for (const auto& campaign : account.campaigns) ids.insert(campaign.id);
    EXPECT_EQ(ids.size(), 288u + 48u + 24u);
}

TEST(SimAccount, KeywordsShowNothingOutsideTheActiveDaysOrWhilePaused) {
    auto account = SimAccount::generate(3, SimSizes{.campaigns = 3, .keywords = 20, .days = 10}, lastDay);
    std::int64_t active = 0;
    for (auto& keyword : account.keywords) {
        EXPECT_EQ(account.keywordMetrics(keyword, account.lastDay + std::chrono::days{1}).impressions, 0);
        EXPECT_EQ(account.keywordMetrics(keyword, account.firstDay - std::chrono::days{1}).impressions, 0);
        active += account.keywordMetrics(keyword, account.firstDay, account.lastDay).impressions;
        keyword.status = "PAUSED";
        EXPECT_EQ(account.keywordMetrics(keyword, account.firstDay, account.lastDay).impressions, 0);
    }
    EXPECT_GT(active, 0);
}

TEST(SimAccount, MoneyAndDayTexts) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> cents;
    };
    for (const Case& c : std::vector<Case>{{"1", 100},
                                           {"1.5", 150},
                                           {"1.25", 125},
                                           {"0.01", 1},
                                           {"1.255", std::nullopt},
                                           {"-1", std::nullopt},
                                           {"1.", std::nullopt},
                                           {".5", std::nullopt},
                                           {"1e2", std::nullopt},
                                           {"", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseCents(c.text), c.cents);
    }
    EXPECT_EQ(centsText(125), "1.25");
    EXPECT_EQ(centsText(5), "0.05");
    EXPECT_EQ(centsText(-150), "-1.50");
    EXPECT_EQ(dayText(lastDay), "2026-03-31");
    EXPECT_EQ(parseDay("2026-03-31"), lastDay);
    EXPECT_EQ(parseDay("2026-02-30"), std::nullopt);
    EXPECT_EQ(parseDay("2026-3-31"), std::nullopt);
}

TEST(SimOptions, ReadsTheCommandLineAndRefusesWhatItCannotRunWith) {
    auto options = parseOptions({"--port", "0", "--seed", "9", "--campaigns", "5", "--rate-429", "0.25", "--fault-at",
                                 "3:drop", "--fault-at", "4:5xx=503", "--token", "abc"});
    EXPECT_EQ(options.seed, 9u);
    EXPECT_EQ(options.sizes.campaigns, 5);
    EXPECT_EQ(options.faults.rate429, 0.25);
    EXPECT_EQ(options.faults.scheduled.at(3).kind, FaultKind::drop);
    EXPECT_EQ(options.faults.scheduled.at(4).value, 503);
    EXPECT_EQ(options.fixedTokens, std::vector<std::string>{"abc"});

    TempDir dir;
    const std::string pem = P256PrivateKey::generate().publicKey().pem();
    writeFileAtomically(dir.path() / "key.pem", pem);
    EXPECT_EQ(
        parseOptions({"--port", "0", "--seed", "1", "--public-key", (dir.path() / "key.pem").string()}).publicKeyPEM,
        pem);

    const std::vector<std::vector<std::string>> refused{
        {"--seed", "1"},                     // no port
        {"--port", "0"},                     // no seed
        {"--port", "70000", "--seed", "1"},  // port out of range
        {"--port", "0", "--seed", "1", "--rate-5xx", "1.5"},
        {"--port", "0", "--seed", "1", "--fault-at", "0:drop"},
        {"--port", "0", "--seed", "1", "--fault-at", "2:explode"},
        {"--port", "0", "--seed", "1", "--fault-at", "2:drop=3"},
        {"--port", "0", "--seed", "1", "--keywords"},  // missing value
        {"--port", "0", "--seed", "1", "--bogus", "1"},
        {"--port", "0", "--seed", "1", "--public-key", "/nonexistent/key.pem"},
        {"--port", "0", "--seed", "1", "--campaigns", "1000", "--adgroups", "1000", "--keywords", "100"},
        {"--port", "0", "--seed", "1", "--adgroups", "1000", "--keywords", "101"},  // per campaign
    };
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments.back());
        EXPECT_THROW(parseOptions(arguments), OptionError);
    }
}

TEST(FaultPlan, ScheduledFaultsWinAndRatesFollowTheSeed) {
    FaultOptions options;
    options.scheduled[2] = {FaultKind::tooMany, 0};
    options.revokeTokenAfter = 5;
    options.dropRate = 0.5;
    FaultPlan plan(options, 11);
    EXPECT_EQ(plan.decide(2, false).kind, FaultKind::tooMany);  // scheduled faults hit any path
    EXPECT_EQ(plan.decide(6, true).kind, FaultKind::revoke);
    int drops = 0;
    for (int n = 100; n < 1100; ++n) {
        EXPECT_EQ(plan.decide(n, false).kind, FaultKind::none);  // rates spare the open paths
        if (plan.decide(n, true).kind == FaultKind::drop) ++drops;
        EXPECT_EQ(plan.decide(n, true).kind, FaultPlan(options, 11).decide(n, true).kind);
    }
    EXPECT_GT(drops, 400);
    EXPECT_LT(drops, 600);
}

}  // namespace
}  // namespace zentor::sim
