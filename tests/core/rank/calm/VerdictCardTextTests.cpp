/*
 * Checks the help text, sentence and symbol of verdict kinds. The flag tells whether the kind is
 * shown now and the help names the opposite action, so true gives "Click to hide".
 */
#include "ZentorCore/rank/VerdictCardText.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

TEST(VerdictToggleHelp, NamesTheKindAndWhatAClickDoes) {
    EXPECT_EQ(verdictToggleHelp(VerdictKind::leading, false), "Click to show Leading");
    EXPECT_EQ(verdictToggleHelp(VerdictKind::behind, true), "Click to hide Behind");
    EXPECT_EQ(verdictToggleHelp(VerdictKind::noData, false), "Click to show Too few impressions");
    EXPECT_EQ(VerdictCardText::sentence(VerdictKind::lowShare), "First, but shown in under half of searches.");
    EXPECT_EQ(VerdictCardText::symbol(VerdictKind::lowShare), "circle.lefthalf.filled");
}

}  // namespace
}  // namespace zentor
