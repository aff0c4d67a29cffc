/*
 * Checks the values a table derives from its TableKind, one row of the case table per kind, and
 * then how kinds compare with each other.
 */
#include "ZentorCore/drill/TableKind.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

struct TableKindCase {
    const char* label;
    TableKind kind;
    DrillScreenKind screenKind;
    bool isKeywords;
    bool showAdGroup;
    const char* noun;
};

TEST(TableKindTest, DerivedValuesFollowTheCase) {
    const TableKindCase cases[] = {
        {"campaign list", TableKind::campaigns(), DrillScreenKind::campaigns, false, false, "campaigns"},
        {"ad groups", TableKind::adGroups(), DrillScreenKind::adGroups, false, false, "ad groups"},
        {"keywords of a campaign", TableKind::keywords(true), DrillScreenKind::keywords, true, true, "keywords"},
        {"keywords of an ad group", TableKind::keywords(false), DrillScreenKind::keywords, true, false, "keywords"},
    };
    for (const TableKindCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.kind.screenKind(), c.screenKind);
        EXPECT_EQ(c.kind.isKeywords(), c.isKeywords);
        EXPECT_EQ(c.kind.showAdGroup(), c.showAdGroup);
        EXPECT_EQ(c.kind.pluralNoun(), c.noun);
    }
}

TEST(TableKindTest, KeywordKindsDifferByTheAdGroupColumnOnly) {
    EXPECT_NE(TableKind::keywords(true), TableKind::keywords(false));
    EXPECT_EQ(TableKind::keywords(true), TableKind::keywords(true));
    // Both keyword tables report the same screen kind, so anything keyed by it, such as the saved
    // column preferences, is shared between them. Code that needs to know about the ad group
    // column has to ask the TableKind itself.
    EXPECT_EQ(TableKind::keywords(true).screenKind(), TableKind::keywords(false).screenKind());
    EXPECT_NE(TableKind::campaigns(), TableKind::adGroups());
}

}  // namespace
}  // namespace zentor
