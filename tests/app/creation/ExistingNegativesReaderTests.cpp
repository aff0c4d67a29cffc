#include <QThreadPool>

#include "Zentor/creation/model/ExistingNegativesReader.h"
#include "app/helpers/QtWait.h"
#include "app/helpers/TestPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace zentor::test::existing_negatives_reader_tests {

using Kind = ExistingNegatives::Kind;

// Reads that wait until the test answers them, one gate per campaign id.
class GatedReads {
public:
    ExistingNegativesReader::Fetch fetch() {
        return [this](const NegativesScope& scope, std::stop_token stop) {
            std::unique_lock lock(mutex_);
            ++started_[scope.campaignId];
            changed_.notify_all();
            changed_.wait(lock, [&] { return answers_.count(scope.campaignId) > 0; });
            if (stop.stop_requested()) stoppedSeen_ = true;
            const auto answer = answers_.at(scope.campaignId);
            ++finished_[scope.campaignId];
            if (!answer) throw std::runtime_error("network");
            return *answer;
        };
    }
    void answer(std::int64_t campaignId, std::optional<std::vector<ExistingKeywordRef>> list) {
        std::lock_guard lock(mutex_);
        answers_[campaignId] = std::move(list);
        changed_.notify_all();
    }
    void forget(std::int64_t campaignId) {
        std::lock_guard lock(mutex_);
        answers_.erase(campaignId);
        started_.erase(campaignId);
    }
    int started(std::int64_t campaignId) {
        std::lock_guard lock(mutex_);
        return started_.count(campaignId) ? started_.at(campaignId) : 0;
    }
    int finished(std::int64_t campaignId) {
        std::lock_guard lock(mutex_);
        return finished_.count(campaignId) ? finished_.at(campaignId) : 0;
    }
    bool stoppedSeen() {
        std::lock_guard lock(mutex_);
        return stoppedSeen_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::int64_t, std::optional<std::vector<ExistingKeywordRef>>> answers_;
    std::map<std::int64_t, int> started_;
    std::map<std::int64_t, int> finished_;
    bool stoppedSeen_ = false;
};

class ExistingNegativesReaderTest : public ::testing::Test {
protected:
    ~ExistingNegativesReaderTest() override {
        reads.answer(812, std::vector<ExistingKeywordRef>{});
        reads.answer(813, std::vector<ExistingKeywordRef>{});
        pool.waitForDone();
    }
    test::TestPool pool;
    GatedReads reads;
};

const std::vector<ExistingKeywordRef> freeBroad{{"free", "BROAD"}};

TEST_F(ExistingNegativesReaderTest, ReadsTheScopeAndAsksOncePerKey) {
    ExistingNegativesReader reader(&pool, reads.fetch());
    reader.follow("812-0", NegativesScope{812, std::nullopt});
    EXPECT_EQ(reader.existing().kind, Kind::loading);
    reader.follow("812-0", NegativesScope{812, std::nullopt});
    reads.answer(812, freeBroad);
    ASSERT_TRUE(waitFor([&] { return reader.existing().kind == Kind::loaded; }));
    EXPECT_EQ(reader.existing().list, freeBroad);
    EXPECT_EQ(reads.started(812), 1) << "the same key asks again never";
}

TEST_F(ExistingNegativesReaderTest, ANewKeyDropsTheOldAnswer) {
    ExistingNegativesReader reader(&pool, reads.fetch());
    reader.follow("812-0", NegativesScope{812, std::nullopt});
    ASSERT_TRUE(waitFor([&] { return reads.started(812) == 1; }));
    reader.follow("813-0", NegativesScope{813, std::nullopt});
    reads.answer(812, freeBroad);
    ASSERT_TRUE(waitFor([&] { return reads.finished(812) == 1; }));
    runEventsFor(20);  // long enough for the old answer to arrive, were it applied
    EXPECT_EQ(reader.existing().kind, Kind::loading);
    EXPECT_TRUE(reads.stoppedSeen()) << "the old read was told to stop";
    reads.answer(813, std::vector<ExistingKeywordRef>{{"cheap", "EXACT"}});
    ASSERT_TRUE(waitFor([&] { return reader.existing().kind == Kind::loaded; }));
    EXPECT_EQ(reader.existing().list, (std::vector<ExistingKeywordRef>{{"cheap", "EXACT"}}));
}

TEST_F(ExistingNegativesReaderTest, AClosedSheetAppliesNothing) {
    auto reader = std::make_unique<ExistingNegativesReader>(&pool, reads.fetch());
    reader->follow("812-0", NegativesScope{812, std::nullopt});
    ASSERT_TRUE(waitFor([&] { return reads.started(812) == 1; }));
    reader.reset();
    reads.answer(812, freeBroad);
    pool.waitForDone();
    runEventsFor(20);  // the queued answer finds no reader and does nothing
    EXPECT_TRUE(reads.stoppedSeen());
}

TEST_F(ExistingNegativesReaderTest, AFailedReadCanBeTriedAgain) {
    ExistingNegativesReader reader(&pool, reads.fetch());
    reader.follow("812-0", NegativesScope{812, std::nullopt});
    reads.answer(812, std::nullopt);
    ASSERT_TRUE(waitFor([&] { return reader.existing().kind == Kind::failed; }));
    reads.forget(812);
    reader.retry();
    EXPECT_EQ(reader.existing().kind, Kind::loading);
    reads.answer(812, freeBroad);
    ASSERT_TRUE(waitFor([&] { return reader.existing().kind == Kind::loaded; }));
}

TEST_F(ExistingNegativesReaderTest, NothingToAskAboutStaysLoading) {
    ExistingNegativesReader reader(&pool, reads.fetch());
    reader.follow("812--1", std::nullopt);
    runEventsFor(20);
    EXPECT_EQ(reader.existing().kind, Kind::loading);
    EXPECT_EQ(reads.started(812), 0);
}

}  // namespace zentor::test::existing_negatives_reader_tests
