/*
 * Exercises CampaignsCache against a cache file in the fixture's directory, with the fixture's
 * clock and a small thread pool. Trees go in through write, waitForWrites holds the test until
 * they are stored, and the file is then read back either by the fixture's own cache or by the
 * store's asynchronous read. The tests cover the order of writes, which bid reaches the file, and
 * when a read's callback may run.
 */
#include <QObject>
#include <QThreadPool>

#include "Zentor/campaigns/model/CampaignsCache.h"
#include "app/campaigns/model/CampaignsFixture.h"
#include "app/helpers/QtWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace zentor::test {
namespace {

class CampaignsCacheTest : public CampaignsFixture {
public:
    // More than one thread is needed for the ordering test to mean anything, as a single one would
    // run the writes in turn anyway.
    CampaignsCacheTest() { pool.setMaxThreadCount(2); }

    CampaignsDependencies dependencies() {
        CampaignsDependencies deps;
        deps.adamId = adamId;
        deps.adAccountId = 77;
        deps.cacheDirectory = dir.path();
        deps.clock = clock.clock();
        deps.pool = &pool;
        return deps;
    }

    // The shown tree: summer, its one keyword showing `bid`.
    std::shared_ptr<const std::optional<DrillDownResult>> treeWithBid(const std::string& bid,
                                                                      const std::string& name = "Summer Sale") const {
        CampaignNode node = loadedNode(apiCampaign(1, name));
        node.adGroups[0].keywords[0].bid = Money(bid, "USD");
        return std::make_shared<const std::optional<DrillDownResult>>(DrillDownResult{{node}, range(), {}});
    }

    // Both bid maps stay empty here; a test about test bids fills them in before handing the write
    // over.
    CampaignsCache::Write writeOf(std::shared_ptr<const std::optional<DrillDownResult>> tree) const {
        return {std::move(tree), clock.now(), range(), {}, cacheKey(), {}, {}};
    }

    // The first keyword of the first campaign as the cache file holds it.
    std::optional<KeywordNode> storedKeyword() const {
        auto entry = cache().load(cacheKey(), clock.now());
        // A missing entry and an entry without campaigns both count as no keyword.
        if (!entry || entry->campaigns.empty()) return std::nullopt;
        return entry->campaigns[0].adGroups[0].keywords[0];
    }

    QThreadPool pool;
};

TEST_F(CampaignsCacheTest, KeysNameTheAccountTheAppAndTheDays) {
    CampaignsCache store(dependencies());
    EXPECT_EQ(store.keyOf("2026-03-03", "2026-03-09"), cacheKey());
}

TEST_F(CampaignsCacheTest, WritesLandInTheOrderAskedFor) {
    CampaignsCache store(dependencies());
    // Many writes of different trees: a writer running two at once would let an older one
    // land last now and then.
    for (int i = 0; i < 40; ++i) store.write(writeOf(treeWithBid("1.00", "Tree " + std::to_string(i))));
    // Loading before this returns could find an earlier tree or none at all.
    store.waitForWrites();
    auto entry = cache().load(cacheKey(), clock.now());
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->campaigns.size(), 1u);
    EXPECT_EQ(entry->campaigns[0].name, "Tree 39");
}

TEST_F(CampaignsCacheTest, AKeywordShowingATestBidIsWrittenWithItsOwnBid) {
    CampaignsCache store(dependencies());
    const auto shown = treeWithBid("2.50");
    CampaignsCache::Write write = writeOf(shown);
    // Both maps use key 100 for the tree's keyword: it shows 2.50 as its test bid, its own bid is
    // 1.00, and 1.00 must reach the file.
    write.realBids = {{100, {Money("1.00", "USD"), false}}};
    write.testBids = {{100, Money("2.50", "USD")}};
    store.write(std::move(write));
    store.waitForWrites();

    ASSERT_TRUE(storedKeyword());
    EXPECT_EQ(storedKeyword()->bid, Money("1.00", "USD"));
    // The shown tree is shared with the screens and keeps its test bid.
    EXPECT_EQ((*shown)->campaigns[0].adGroups[0].keywords[0].bid, Money("2.50", "USD"));
}

TEST_F(CampaignsCacheTest, AReadComesBackOnTheMainThreadOnlyWhileItsContextLives) {
    CampaignsCache store(dependencies());
    store.write(writeOf(treeWithBid("1.00")));
    store.waitForWrites();

    // done tells a callback that brought no entry from one that never came.
    struct Read {
        bool done = false;
        std::optional<DrillCacheEntry> entry;
    };
    auto readInto = [&](const DrillCacheKey& key, QObject* context, Read& read) {
        store.read(key, context, [&read](std::optional<DrillCacheEntry> entry) {
            read.done = true;
            read.entry = std::move(entry);
        });
    };

    QObject context;
    Read found;
    Read missing;
    readInto(cacheKey(), &context, found);
    // No write was made for these days, yet the callback still has to come, with an empty entry.
    readInto(store.keyOf("2026-01-01", "2026-01-07"), &context, missing);
    ASSERT_TRUE(waitFor([&] { return found.done && missing.done; }));
    ASSERT_TRUE(found.entry);
    EXPECT_EQ(found.entry->campaigns[0].name, "Summer Sale");
    EXPECT_FALSE(missing.entry);

    // Lives outside the block below, so a callback arriving after the context is gone would still
    // write to a live object and fail the check.
    Read dropped;
    {
        QObject gone;
        readInto(cacheKey(), &gone, dropped);
    }
    // First the pool finishes the load, then drain gives a delivery posted to this thread its
    // chance to run. Checked any earlier, done could be false merely because the read was still
    // under way.
    pool.waitForDone();
    drain();
    EXPECT_FALSE(dropped.done);
}

}  // namespace
}  // namespace zentor::test
