/*
 * Checks the text and symbol of a status chip. For its own words the row state decides the label;
 * other status words are split, capitalized and shown as they are. The symbol depends on the state
 * alone.
 */
#include "ZentorCore/drill/StatusLabel.h"

#include <gtest/gtest.h>

#include <string>

namespace zentor {
namespace {

TEST(StatusChipLabelTest, StateDecidesForItsOwnWordsAndOtherWordsAreCapitalized) {
    struct Case {
        RowState state;
        const char* status;
        const char* label;
    };
    // ENABLED under a paused state gives "Paused", but DELETED under the same state stays
    // "Deleted". CAMPAIGN_ON_HOLD also keeps its own words, since only the exact ON_HOLD yields to
    // the state.
    const Case cases[] = {
        {RowState::running, "ENABLED", "Enabled"},
        {RowState::paused, "ENABLED", "Paused"},  // an enabled ad group in a paused campaign
        {RowState::onHold, "enabled", "On hold"},
        {RowState::running, "RUNNING", "Running"},
        {RowState::running, "PAUSED", "Running"},  // the label follows the state, not the word
        {RowState::paused, "paused", "Paused"},
        {RowState::onHold, "ON_HOLD", "On hold"},
        {RowState::paused, "ON_HOLD", "Paused"},
        {RowState::running, "CAMPAIGN_ON_HOLD", "Campaign On Hold"},
        {RowState::paused, "DELETED", "Deleted"},
        {RowState::running, "", ""},
        {RowState::running, "ENABLED_X", "Enabled X"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(statusChipLabel(c.state, c.status), c.label) << c.status << " " << rawValue(c.state);
    }
}

TEST(StatusChipLabelTest, SymbolFollowsTheState) {
    EXPECT_EQ(statusChipSymbol(RowState::running), "play.fill");
    EXPECT_EQ(statusChipSymbol(RowState::paused), "pause.fill");
    EXPECT_EQ(statusChipSymbol(RowState::onHold), "exclamationmark.triangle.fill");
}

TEST(StatusChipLabelTest, StatusWordsSplitAtUnderscoresAndSpaces) {
    EXPECT_EQ(statusWords("AD_GROUP_PAUSED_BY_SYSTEM"), "Ad Group Paused By System");
    EXPECT_EQ(statusWords("mixed Case_words"), "Mixed Case Words");
    // The first letter lies outside ASCII and must come through whole while the letters after it
    // turn lower case.
    EXPECT_EQ(statusWords("ÉTAT_ACTIF"), "État Actif");
}

}  // namespace
}  // namespace zentor
