/*
 * Checks the static helpers that turn keyword and negative lists into preview rows and sheet
 * statistics. The input is built by hand and passed straight in, so no widget, session or event
 * loop takes part. One parse result feeds the statistics of two sheets, which shows where their
 * counting differs.
 */
#include "Zentor/creation/CreateSheetLists.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

namespace zentor::test::create_sheet_lists_tests {

TEST(CreateSheetLists, PreviewRowsShowOwnBidsAsMoneyAndOtherwiseTheAdGroupBid) {
    // Bid text follows the ICU locale, so en_US has to stay in force until the last bid is
    // compared.
    ScopedICULocale locale{"en_US"};
    const auto rows = CreateSheetLists::keywordRows({{"photo editor", KeywordMatchType::exact, Money("1.50", "EUR")},
                                                     {"filters", KeywordMatchType::broad, std::nullopt}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, "photo editor");
    EXPECT_EQ(rows[0].match, "Exact");
    EXPECT_EQ(rows[0].bid, "€1.50");
    EXPECT_EQ(rows[1].match, "Broad");
    EXPECT_EQ(rows[1].bid, "ad group bid");
    const auto negatives = CreateSheetLists::negativeRows({{"free", KeywordMatchType::broad}});
    ASSERT_EQ(negatives.size(), 1u);
    EXPECT_EQ(negatives[0].bid, "");
}

TEST(CreateSheetLists, StatisticsCountWhatEachSheetCounts) {
    KeywordParseResult parsed;
    parsed.keywords = {{"a", KeywordMatchType::exact, std::nullopt}};
    parsed.duplicates = {{3, "A", "a", "a", KeywordMatchType::exact}};
    parsed.alreadyInAdGroup = {{"b", KeywordMatchType::exact, std::nullopt}};
    parsed.alreadyLines = {2};
    parsed.rejected = {{4, "x, 1, 2", "too many bids"}};

    // A new campaign has no present keywords to compare with, so its already count is empty rather
    // than 0, and its one duplicate is counted but not listed.
    const auto campaign = CreateSheetLists::newCampaignStats(parsed);
    EXPECT_EQ(campaign.toAdd, 1);
    EXPECT_EQ(campaign.duplicates, 1);
    EXPECT_FALSE(campaign.already);
    EXPECT_EQ(campaign.alreadyPlace, "this ad group");
    EXPECT_TRUE(campaign.duplicateItems.empty());
    EXPECT_EQ(campaign.rejected.size(), 1u);

    const auto keywords = CreateSheetLists::addKeywordsStats(parsed);
    EXPECT_EQ(keywords.already, 1);
    EXPECT_EQ(keywords.duplicateItems.size(), 1u);
    EXPECT_EQ(keywords.alreadyItems, (std::vector<SkippedLine>{{2, "b", KeywordMatchType::exact}}));

    CreationForm::NegativeParseResult negatives;
    negatives.negatives = {{"free", KeywordMatchType::broad}};
    AddNegativesDerived failed;
    failed.existingNote = "Could not check existing negatives; Apple will reject repeats";
    const auto unread = CreateSheetLists::addNegativesStats(negatives, failed);
    EXPECT_FALSE(unread.already) << "no count while the present negatives are not known";
    EXPECT_EQ(unread.alreadyLabel, std::optional<std::string>("already negative here"));
    EXPECT_EQ(unread.alreadyPlace, "");
    EXPECT_EQ(unread.note, failed.existingNote);
    AddNegativesDerived read;
    // A count of 0 is a real answer and must stay distinct from the empty value used while the
    // negatives are unread.
    read.alreadyCount = 0;
    EXPECT_EQ(CreateSheetLists::addNegativesStats(negatives, read).already, std::optional<std::int64_t>(0));
}

}  // namespace zentor::test::create_sheet_lists_tests
