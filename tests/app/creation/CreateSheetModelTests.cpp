/*
 * Drives the sheet models without widgets: a test edits the state, lets the queued derivation run,
 * then reads the derived values, the form hint and the plan. Campaigns come from the fixture's
 * session, so publishing them again also makes a model derive anew. The negatives tests add reads
 * that block on another thread until the test answers them, which makes the order of scope
 * changes, answers and failures repeatable. After a change, settled() has to run before the output
 * is read, because the output stays as it was until then.
 */
#include "Zentor/creation/model/AddKeywordsSheetModel.h"
#include "Zentor/creation/model/AddNegativesSheetModel.h"
#include "Zentor/creation/model/NewAdGroupSheetModel.h"
#include "Zentor/creation/model/NewCampaignSheetModel.h"
#include "tests/app/creation/CreateFixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>

namespace zentor::test::create_sheet_model_tests {

using Kind = ExistingNegatives::Kind;

class CreateSheetModelTest : public CreateFixture {
protected:
    // Lets the derivation asked for by the changes so far run.
    static void settled(CreateSheetModel& sheet) {
        // Running the events first lets a queued derivation begin before pending() is asked. A
        // failed ASSERT here leaves only this helper, not the calling test.
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitFor([&] { return !sheet.pending(); }));
    }
    // Works on its own copy of the node and needs at least one ad group, since at(0) throws on an
    // empty list.
    static CampaignNode withKeyword(CampaignNode node, const std::string& text, const std::string& match) {
        KeywordNode keyword;
        keyword.text = text;
        keyword.matchType = match;
        node.adGroups.at(0).keywords.push_back(keyword);
        return node;
    }
};

TEST_F(CreateSheetModelTest, EditsOfOneBatchDeriveOnce) {
    NewCampaignSheetModel sheet(&session());
    int derivations = 0;
    QObject::connect(&sheet, &CreateSheetModel::changed, &sheet, [&] { ++derivations; });
    sheet.edit([](NewCampaignState& s) { s.name = "Spring"; });
    sheet.edit([](NewCampaignState& s) { s.budgetText = "50"; });
    sheet.addCountry("FR");
    EXPECT_EQ(sheet.output().formHint, "Enter a campaign name.") << "nothing derives inside the batch";
    ASSERT_TRUE(waitFor([&] { return derivations > 0; }));
    // Keeps the event loop going after the first signal, so that a second derivation arriving late
    // would be counted too.
    runEventsFor(10);
    EXPECT_EQ(derivations, 1);
    ASSERT_TRUE(sheet.output().plan);
    // "US" is there before any edit, and addCountry puts "FR" behind it.
    EXPECT_EQ(sheet.output().plan->campaign->countries, (std::vector<std::string>{"US", "FR"}));
    EXPECT_EQ(sheet.output().plan->campaign->adamId, "123456");
}

TEST_F(CreateSheetModelTest, NewAdGroupFollowsTheCampaignsAsTheyLoad) {
    NewAdGroupSheetModel sheet(CreateRequest::make(CreateKind::adGroup), &session());
    EXPECT_EQ(sheet.output().formHint, "Pick a campaign.");
    showCampaigns({campaignNode(812), campaignNode(813)});
    settled(sheet);
    EXPECT_EQ(sheet.derived().effectiveCampaignId, 812) << "the first loaded campaign once they arrive";
}

TEST_F(CreateSheetModelTest, AddKeywordsTakesTheFirstAdGroupOncePublished) {
    // With false the ad groups count as not loaded yet, so the model reports loading although the
    // list is merely empty.
    showCampaigns({campaignNode(812, {}, false)});
    AddKeywordsSheetModel sheet(CreateRequest::make(CreateKind::keywords), &session());
    EXPECT_EQ(sheet.output().formHint, "Loading this campaign's ad groups…");
    EXPECT_EQ(sheet.derived().adGroupHint, std::optional<std::string>("Loading this campaign's ad groups…"));

    showCampaigns({withKeyword(campaignNode(812, {4407, 4408}), "photo editor", "EXACT")});
    settled(sheet);
    EXPECT_EQ(sheet.target().effectiveAdGroupId, 4407);
    EXPECT_FALSE(sheet.derived().adGroupHint);
    EXPECT_EQ(sheet.output().formHint, "Paste at least one keyword.");

    // Neither line names a match type, so both are read as exact. "photo editor" meets the loaded
    // EXACT keyword and is set aside, which leaves "filters" as the one planned keyword.
    sheet.edit([](AddKeywordsState& s) { s.text = "photo editor\nfilters"; });
    settled(sheet);
    ASSERT_TRUE(sheet.output().plan);
    EXPECT_EQ(sheet.output().plan->adGroups[0].keywords.size(), 1u) << "the loaded keyword is already there";
    EXPECT_EQ(sheet.parsed().alreadyInAdGroup.size(), 1u);
}

TEST_F(CreateSheetModelTest, ChoosingAnotherCampaignStartsAtItsFirstAdGroup) {
    showCampaigns({campaignNode(812, {4407, 4408}), campaignNode(813, {5501})});
    AddKeywordsSheetModel sheet(CreateRequest::make(CreateKind::keywords, 812, 4408), &session());
    EXPECT_EQ(sheet.target().effectiveAdGroupId, 4408);
    // The chosen ad group 4408 belongs to campaign 812, so the choice is cleared. The state then
    // holds no id, and the target falls back to 5501, the first ad group of 813.
    sheet.chooseCampaign(813);
    settled(sheet);
    EXPECT_EQ(sheet.target().effectiveAdGroupId, 5501);
    EXPECT_FALSE(sheet.state().adGroupId);
}

// Reads of present negatives that wait until the test answers their scope.
class HeldReads {
public:
    // The returned function keeps a pointer to this object, which must therefore outlive each
    // read. It ignores the stop token, so a read that is no longer wanted still blocks until it is
    // answered.
    ExistingNegativesReader::Fetch fetch() {
        return [this](const NegativesScope& scope, std::stop_token) {
            std::unique_lock lock(mutex_);
            asked_.push_back(scope);
            changed_.notify_all();
            // Waiting gives up the mutex, so the test can answer meanwhile. Answers are kept in
            // the map, so one given before the read arrives works as well as one given after it.
            changed_.wait(lock, [&] { return all_ || answers_.count(scope.adGroupId.value_or(0)) > 0; });
            // Comes before the lookup in answers_, because a read woken by releaseAll may have no
            // entry there and at() would throw.
            if (all_) return std::vector<ExistingKeywordRef>{};
            if (answers_.at(scope.adGroupId.value_or(0))) throw std::runtime_error("offline");
            return std::vector<ExistingKeywordRef>{{"free", "BROAD"}};
        };
    }
    // Answers the reads of the ad group (0: the campaign's own), or fails them.
    void release(std::int64_t adGroupId, bool fail = false) {
        std::lock_guard lock(mutex_);
        answers_[adGroupId] = fail;
        changed_.notify_all();
    }
    // An answer stays valid for later reads of the same scope, so it has to be removed before a
    // retry can block again.
    void forget(std::int64_t adGroupId) {
        std::lock_guard lock(mutex_);
        answers_.erase(adGroupId);
    }
    // Returns a copy made under the lock, since reads on other threads may append while the test
    // looks at it.
    std::vector<NegativesScope> asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    void releaseAll() {
        std::lock_guard lock(mutex_);
        all_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<NegativesScope> asked_;
    std::map<std::int64_t, bool> answers_;  // to fail or not
    bool all_ = false;
};

class AddNegativesModelTest : public CreateSheetModelTest {
protected:
    ~AddNegativesModelTest() override {
        // The reads must be let go before the wait, or waitForDone would never return. Doing both
        // in this destructor also comes before the mutex and condition variable are destroyed as
        // members.
        reads.releaseAll();
        pool.waitForDone();  // no read outlives the reads it waits on
    }
    HeldReads reads;
};

TEST_F(AddNegativesModelTest, ScopeChangeWhileReadingDropsTheOldAnswer) {
    showCampaigns({campaignNode(812, {4407})});
    AddNegativesSheetModel sheet(CreateRequest::make(CreateKind::negatives, 812, 4407), &session(), nullptr,
                                 reads.fetch());
    EXPECT_EQ(sheet.target().existingKey, "812-4407");
    ASSERT_TRUE(waitFor([&] { return reads.asked().size() == 1; }));
    sheet.edit([](AddNegativesState& s) { s.wholeCampaign = true; });
    settled(sheet);
    EXPECT_EQ(sheet.target().existingKey, "812-0");
    // The first read is still blocked here, so a second one has to be able to run beside it. Both
    // are then under way when the answers are given out of step with the scope.
    ASSERT_TRUE(waitFor([&] { return reads.asked().size() == 2; }));
    EXPECT_EQ(reads.asked()[1], (NegativesScope{812, std::nullopt}));
    reads.release(4407);  // the ad group's answer, no longer wanted
    // Gives the outdated answer time to arrive, so that loading afterwards means it was dropped
    // and not just late.
    runEventsFor(20);
    EXPECT_EQ(sheet.existing().kind, Kind::loading);
    reads.release(0);
    ASSERT_TRUE(waitFor([&] { return sheet.existing().kind == Kind::loaded; }));
    settled(sheet);
    // "Free" matches the present "free" despite its capital, so of the two lines one counts as
    // already there and "cheap" alone is planned.
    sheet.edit([](AddNegativesState& s) { s.text = "Free\ncheap"; });
    settled(sheet);
    EXPECT_EQ(sheet.derived().alreadyCount, 1);
    ASSERT_TRUE(sheet.output().plan);
    EXPECT_EQ(sheet.output().plan->campaignNegatives.size(), 1u);
}

TEST_F(AddNegativesModelTest, AFailedReadGivesTheNoteAndStillAPlan) {
    showCampaigns({campaignNode(812, {4407})});
    AddNegativesSheetModel sheet(CreateRequest::make(CreateKind::negatives), &session(), nullptr, reads.fetch());
    sheet.edit([](AddNegativesState& s) { s.text = "free"; });
    // Returns while the read is still held, because pending() covers the derivation and not the
    // read.
    settled(sheet);
    EXPECT_FALSE(sheet.output().plan) << "the plan waits for the read";
    // The request names no ad group, so the scope is the campaign's own, which is answered under
    // 0.
    reads.release(0, true);
    ASSERT_TRUE(waitFor([&] { return sheet.existing().kind == Kind::failed; }));
    settled(sheet);
    EXPECT_EQ(sheet.derived().existingNote,
              std::optional<std::string>("Could not check existing negatives; Apple will reject repeats"));
    EXPECT_TRUE(sheet.output().plan);
    // Without this the retry would find the recorded failure and end at once, and the loading
    // state could not be observed.
    reads.forget(0);
    sheet.retryExisting();
    settled(sheet);
    EXPECT_EQ(sheet.existing().kind, Kind::loading);
    EXPECT_FALSE(sheet.output().plan);
}

}  // namespace zentor::test::create_sheet_model_tests
