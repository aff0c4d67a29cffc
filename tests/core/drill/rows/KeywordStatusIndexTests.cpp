/*
 * Checks the lookup from a keyword id to its rank statuses. An index answers with pointers into
 * the vector it was made from, giving either the one best status or all of them in list order.
 * KeywordStatusIndexes holds both kinds for one shared vector: the best-only index exists from the
 * start, the full one is made on first request and then shared by copies and threads. The tests
 * turn the pointers into positions, which shows both the choice and that nothing was copied.
 */
#include "ZentorCore/drill/KeywordStatusIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace zentor {
namespace {

// Only the id and the rank are set, as these alone decide which statuses are found and which of
// them is best.
KeywordRankStatus statusOf(std::int64_t keywordId, std::optional<std::int64_t> rank) {
    KeywordRankStatus status;
    status.keywordId = keywordId;
    status.rank = rank;
    return status;
}

// The positions in `statuses` that `found` points at, in its order.
std::vector<std::size_t> positionsOf(std::span<const KeywordRankStatus* const> found,
                                     const std::vector<KeywordRankStatus>& statuses) {
    // Subtracting pointers is defined only within one array, so the vector passed in must be the
    // very one the index was made from, not an equal copy.
    std::vector<std::size_t> positions;
    for (const KeywordRankStatus* status : found)
        positions.push_back(static_cast<std::size_t>(status - statuses.data()));
    return positions;
}

TEST(KeywordStatusIndexTest, FindsEachKeywordsBestStatusOrAllOfThemInTheirOrder) {
    struct Case {
        const char* name;
        std::vector<KeywordRankStatus> statuses;
        std::int64_t keywordId;
        std::vector<std::size_t> best;  // positions in statuses
        std::vector<std::size_t> all;
    };
    // In the interleaved case keyword 9 stands at positions 0, 2 and 5 with ranks 5, 1 and 3, so
    // the best is position 2. The id 1LL << 50 does not fit in 32 bits and would be lost if ids
    // were narrowed.
    const Case cases[] = {
        {"one status", {statusOf(7, 3)}, 7, {0}, {0}},
        {"no status for the keyword", {statusOf(7, 3), statusOf(9, 1)}, 8, {}, {}},
        {"the lowest rank of several countries", {statusOf(7, 6), statusOf(7, 2), statusOf(7, 4)}, 7, {1}, {0, 1, 2}},
        {"a ranked one over an unranked first", {statusOf(7, std::nullopt), statusOf(7, 9)}, 7, {1}, {0, 1}},
        {"an unranked later one never wins", {statusOf(7, 9), statusOf(7, std::nullopt)}, 7, {0}, {0, 1}},
        {"unranked only: the first", {statusOf(7, std::nullopt), statusOf(7, std::nullopt)}, 7, {0}, {0, 1}},
        {"a tie: the earlier", {statusOf(7, 2), statusOf(7, 2)}, 7, {0}, {0, 1}},
        {"keywords interleaved and out of order",
         {statusOf(9, 5), statusOf(7, 4), statusOf(9, 1), statusOf(3, 1), statusOf(7, 8), statusOf(9, 3)},
         9,
         {2},
         {0, 2, 5}},
        {"the smallest id of interleaved keywords",
         {statusOf(9, 5), statusOf(3, std::nullopt), statusOf(7, 4), statusOf(3, 2)},
         3,
         {3},
         {1, 3}},
        {"negative and large ids", {statusOf(-4, 1), statusOf(1LL << 50, 2), statusOf(-4, 3)}, 1LL << 50, {1}, {1}},
        {"an empty list", {}, 7, {}, {}},
    };
    for (const Case& c : cases) {
        // The flag chooses between the best status alone (false) and all statuses (true), and
        // daily() reports it back.
        const KeywordStatusIndex best(c.statuses, false);
        const KeywordStatusIndex all(c.statuses, true);
        EXPECT_FALSE(best.daily());
        EXPECT_TRUE(all.daily());
        EXPECT_EQ(positionsOf(best.find(c.keywordId), c.statuses), c.best) << c.name;
        EXPECT_EQ(positionsOf(all.find(c.keywordId), c.statuses), c.all) << c.name;
    }
}

std::shared_ptr<const std::vector<KeywordRankStatus>> manyStatuses() {
    auto statuses = std::make_shared<std::vector<KeywordRankStatus>>();
    // Keywords in several countries, some unranked, in no order of id.
    for (std::int64_t i = 0; i < 600; ++i) {
        // 37 and 250 share no factor, so 250 steps in a row visit each id from 0 to 249 once, out
        // of order. Over 600 steps, 100 ids get three statuses and the other 150 get two.
        const std::int64_t keywordId = (i * 37) % 250;
        statuses->push_back(statusOf(keywordId, i % 5 == 0 ? std::nullopt : std::optional<std::int64_t>(i % 11)));
    }
    return statuses;
}

// Only the index a screen reads as a rule is made with the statuses; the other is made when
// first asked for, and answers as one made at once would.
TEST(KeywordStatusIndexTest, TheIndexWithDailyNumbersIsMadeWhenAskedAndAnswersAsOneMadeAtOnce) {
    const auto statuses = manyStatuses();
    const KeywordStatusIndexes indexes = KeywordStatusIndexes::of(statuses);
    // The copy is taken before the full index exists. An index made later through the copy can be
    // visible in the original only if both share the place where it is kept.
    const KeywordStatusIndexes copy = indexes;
    EXPECT_TRUE(indexes.made(false));
    EXPECT_FALSE(indexes.made(true));

    const KeywordStatusIndex* all = copy.of(*statuses, true);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(indexes.made(true)) << "made once for every copy";
    // Equal pointers show that the second request returned the same index and did not build
    // another.
    EXPECT_EQ(indexes.of(*statuses, true), all);

    const KeywordStatusIndex eagerAll(*statuses, true);
    const KeywordStatusIndex eagerBest(*statuses, false);
    const KeywordStatusIndex* best = indexes.of(*statuses, false);
    ASSERT_NE(best, nullptr);
    // Ids run from 0 to 249, so -1, 250 and 251 also test keywords without a status on either side
    // of the range.
    for (std::int64_t keywordId = -1; keywordId <= 251; ++keywordId) {
        EXPECT_EQ(positionsOf(all->find(keywordId), *statuses), positionsOf(eagerAll.find(keywordId), *statuses))
            << keywordId;
        EXPECT_EQ(positionsOf(best->find(keywordId), *statuses), positionsOf(eagerBest.find(keywordId), *statuses))
            << keywordId;
    }
}

TEST(KeywordStatusIndexTest, ThreadsAskingAtOnceShareOneIndex) {
    const auto statuses = manyStatuses();
    const KeywordStatusIndexes indexes = KeywordStatusIndexes::of(statuses);
    // The vector has its full size before the threads start and each thread writes only its own
    // slot, so the writes need no lock.
    std::vector<const KeywordStatusIndex*> seen(4, nullptr);
    {
        // The threads join when this block ends, so all the slots are written before the loop
        // below reads them.
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] { seen[i] = indexes.of(*statuses, true); });
    }
    for (const KeywordStatusIndex* index : seen) {
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(index, seen.front());
    }
}

TEST(KeywordStatusIndexTest, IndexesServeOnlyTheStatusesTheyWereMadeFrom) {
    const auto statuses = manyStatuses();
    // The contents are equal but the address differs. An index must refuse such a vector, because
    // its pointers would lead into the other one.
    const auto equalCopy = std::make_shared<const std::vector<KeywordRankStatus>>(*statuses);
    const KeywordStatusIndexes indexes = KeywordStatusIndexes::of(statuses);
    EXPECT_EQ(indexes.of(*equalCopy, false), nullptr);
    EXPECT_EQ(indexes.of(*equalCopy, true), nullptr);
    EXPECT_FALSE(indexes.made(true)) << "nothing made for statuses they do not index";
    const KeywordStatusIndexes none;
    EXPECT_EQ(none.of(*statuses, false), nullptr);
    EXPECT_FALSE(none.made(false));
    // A null vector is accepted and gives indexes that answer null, like the default-made ones
    // above.
    EXPECT_EQ(KeywordStatusIndexes::of(nullptr).of(*statuses, false), nullptr);
}

// The indexes keep the statuses they were made from alive, as long as any copy of them lives.
TEST(KeywordStatusIndexTest, IndexesKeepTheirStatusesAlive) {
    auto statuses = manyStatuses();
    // A weak pointer watches the vector without keeping it alive. The move on the next line gives
    // up the local owner, so from then on only the indexes can hold it.
    const std::weak_ptr<const std::vector<KeywordRankStatus>> weak = statuses;
    std::optional<KeywordStatusIndexes> kept = KeywordStatusIndexes::of(std::move(statuses));
    // Even with this member cleared the vector must live on, since an index that is already made
    // points into it.
    kept->statuses.reset();
    EXPECT_FALSE(weak.expired());
    kept.reset();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace zentor
