#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/api/AppStoreLookup.h"
#include "ZentorCore/api/BulkResults.h"
#include "ZentorCore/platform/NumberText.h"
#include "tests/core/e2e/E2ESupport.h"
#include "tools/ads-sim/SimAccount.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace zentor::e2e {
namespace {

class AccountE2E : public ::testing::Test {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }
};

TEST_F(AccountE2E, BulkBidUpdateIsReadBackWithTheNewBids) {
    SimInstance sim(77);
    LiveStack stack(sim);
    const std::string currency = sim.account().orgs.front().currency;
    const std::int64_t campaignId = sim.account().campaigns.front().id;

    // Seven keywords of one campaign get new bids, and one id that names no keyword is sent
    // in the middle; three updates per request.
    const std::vector<Keyword> before = stack.client->keywords(campaignId);
    ASSERT_GE(before.size(), 8u);
    std::vector<KeywordBidUpdate> updates;
    std::map<std::int64_t, std::string> newBids;
    for (std::size_t i = 0; i < 7; ++i) {
        const std::string amount = sim::centsText(static_cast<std::int64_t>(111 + 37 * i));
        updates.push_back({before[i].id, Money(amount, currency)});
        newBids[before[i].id] = amount;
        if (i == 3) updates.push_back({999, Money("1.00", currency)});
    }

    const std::vector<BulkUpdateResult> results = stack.client->bulkUpdateKeywordBids(updates, 3);
    ASSERT_EQ(results.size(), updates.size());
    for (std::size_t i = 0; i < updates.size(); ++i) {
        SCOPED_TRACE(formatInt(updates[i].keywordId));
        EXPECT_EQ(results[i].keywordId, updates[i].keywordId);
        EXPECT_FALSE(results[i].unknown);
        EXPECT_EQ(results[i].success, updates[i].keywordId != 999);
        EXPECT_EQ(results[i].errorMessage.has_value(), updates[i].keywordId == 999);
    }

    // Read back through the API: the updated keywords carry the new bids, the others are as
    // they were.
    for (const Keyword& keyword : stack.client->keywords(campaignId)) {
        SCOPED_TRACE(formatInt(keyword.id));
        auto updated = newBids.find(keyword.id);
        if (updated == newBids.end()) {
            auto old = std::find_if(before.begin(), before.end(), [&](const Keyword& k) { return k.id == keyword.id; });
            ASSERT_NE(old, before.end());
            EXPECT_EQ(keyword.bid, old->bid);
            continue;
        }
        ASSERT_TRUE(keyword.bid.has_value());
        EXPECT_EQ(keyword.bid->value(), *Decimal::parse(updated->second));
        EXPECT_EQ(keyword.bid->currency, currency);
        newBids.erase(updated);
    }
    EXPECT_TRUE(newBids.empty()) << "updated keywords missing from the read-back";
}

// Requests are numbered by the simulator from 1: the token request, then the calls below,
// one at a time.
TEST_F(AccountE2E, ARefusedTokenIsRenewedOnceAndOnlyOnce) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> revokedAt;  // requests that find every issued token revoked
        bool succeeds;
    };
    const std::vector<Case> cases{
        {"revoked once: renewed, and the call succeeds", {3}, true},
        {"the renewed token refused too: the call fails", {3, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimInstance sim(78, [&](sim::SimOptions& options) {
            for (std::int64_t number : c.revokedAt) options.faults.scheduled[number] = {sim::FaultKind::revoke, 0};
        });
        LiveStack stack(sim);
        const std::int64_t campaignId = sim.account().campaigns.front().id;
        ASSERT_FALSE(stack.client->campaigns(sim.app().adamId).empty());  // requests 1 and 2
        if (c.succeeds) {
            const std::vector<Keyword> keywords = stack.client->keywords(campaignId);
            EXPECT_EQ(keywords.size(), sim.account().keywordsOfCampaign(campaignId).size());
        } else {
            try {
                stack.client->keywords(campaignId);
                ADD_FAILURE() << "the call succeeded";
            } catch (const AdsAPIError& error) {
                EXPECT_EQ(error.statusCode(), 401);
            }
        }
        EXPECT_EQ(stack.tokenRequests(), 2);
        EXPECT_EQ(sim.server->requestCount(), 5);
    }
}

TEST_F(AccountE2E, AnExpiredTokenIsReplacedBeforeItIsSent) {
    SimInstance sim(79, [](sim::SimOptions& options) { options.tokenTTLSeconds = 3600; });
    // The client's clock starts two hours back and then catches up with the simulator's, so
    // every client secret it signs is dated in the past, as the token endpoint requires.
    ManualClock clock(std::chrono::system_clock::now() - std::chrono::hours(2));
    LiveStack stack(sim, clock.clock());
    stack.client->campaigns(std::nullopt);
    stack.client->campaigns(std::nullopt);
    EXPECT_EQ(stack.tokenRequests(), 1);
    clock.advance(std::chrono::hours(2));
    EXPECT_FALSE(stack.client->campaigns(std::nullopt).empty());
    EXPECT_EQ(stack.tokenRequests(), 2);
    // Nothing was refused on the way: no request beyond the two tokens and three calls.
    EXPECT_EQ(sim.server->requestCount(), 5);
}

// A report larger than a page reads the same whatever the page size: every row once, in
// one order, none left empty.
TEST_F(AccountE2E, ASearchTermReportOfManyPagesReadsTheSameInAnyPageSize) {
    SimInstance sim(81, [](sim::SimOptions& options) {
        options.sizes.adGroups = 3;
        options.sizes.keywords = 15;
        options.sizes.searchTerms = 80;
        options.sizes.autoTerms = 60;
    });
    LiveStack stack(sim);
    const std::int64_t campaignId = sim.account().campaigns.front().id;
    const std::string token = stack.tokens->accessToken();

    auto pages = [&](std::int64_t pageSize, std::int64_t& totalCount) {
        std::vector<Json> rows;
        for (std::int64_t offset = 0; offset == 0 || offset < totalCount; offset += pageSize) {
            const std::string body = R"({"filters":[{"field":"campaignId","operator":"EQUALS","value":")" +
                                     formatInt(campaignId) +
                                     R"("}],"timeRange":{"start":"2026-03-01","end":"2026-03-31","timeZone":"ORTZ"},)"
                                     R"("groupBy":["countryOrRegion"],"pagination":{"offset":)" +
                                     formatInt(offset) + R"(,"pageSize":)" + formatInt(pageSize) + "}}";
            HTTPRequest request{stack.endpoints.apiBaseURL + "/reports/apps/searchterms/query",
                                "POST",
                                {{"Authorization", "Bearer " + token},
                                 {"X-AP-Context", "adAccountId=" + formatInt(sim.org())},
                                 {"Content-Type", "application/json"}},
                                toBytes(body)};
            const HTTPResponse response = stack.transport->send(request);
            EXPECT_EQ(response.status, 200);
            const Json page = parseJSON(response.body);
            totalCount = page["pagination"]["totalCount"].get<std::int64_t>();
            for (const Json& row : page["result"]["rows"]) rows.push_back(row);
        }
        return rows;
    };
    std::int64_t totalLarge = 0, totalSmall = 0;
    const std::vector<Json> large = pages(1000, totalLarge);
    const std::vector<Json> small = pages(170, totalSmall);
    ASSERT_GT(totalLarge, 1000);  // more than one of the client's pages
    EXPECT_EQ(totalSmall, totalLarge);
    EXPECT_EQ(static_cast<std::int64_t>(large.size()), totalLarge);
    EXPECT_EQ(small, large);
    EXPECT_TRUE(std::none_of(large.begin(), large.end(), [](const Json& row) { return row.is_null(); }));
    std::set<std::string> distinct;
    for (const Json& row : large) distinct.insert(row.dump());
    EXPECT_EQ(distinct.size(), large.size());

    // The client pages through the whole report too.
    const DayRange range(std::chrono::sys_days{std::chrono::year{2026} / 3 / 1}, std::chrono::sys_days{lastDay});
    EXPECT_EQ(static_cast<std::int64_t>(stack.client->searchTermReport(campaignId, range.start, range.end).size()),
              totalLarge);
}

TEST_F(AccountE2E, TheAppStoreLookupFindsTheAppsBundleIdentifier) {
    SimInstance sim(80);
    LiveStack stack(sim);
    const sim::SimApp& app = sim.app();
    const std::vector<std::string> countries = sim.account().countriesOfApp(app.adamId);
    // A storefront that does not offer the app is passed over.
    std::vector<std::string> tried{"ZZ"};
    tried.insert(tried.end(), countries.begin(), countries.end());
    EXPECT_EQ(AppStoreLookup::bundleId(*stack.transport, app.adamId, tried, stack.endpoints.appStoreLookupURL),
              app.bundleId);
    EXPECT_EQ(AppStoreLookup::bundleId(*stack.transport, "1", countries, stack.endpoints.appStoreLookupURL),
              std::nullopt);
}

}  // namespace
}  // namespace zentor::e2e
