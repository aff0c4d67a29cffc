/*
 * Checks that titles reach the user as written, although Qt reads a single ampersand in a
 * control's text as a mnemonic mark.
 */
#include <QAction>
#include <QMenu>

#include "Zentor/foundation/LiteralTitle.h"
#include "Zentor/look/widgets/MenuEntries.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

TEST(LiteralTitle, DoublesEveryAmpersandAndNothingElse) {
    const struct {
        const char* text;
        const char* title;
    } cases[] = {
        {"Spend", "Spend"}, {"Apple & tax", "Apple && tax"}, {"R&D && more", "R&&D &&&& more"}, {"&", "&&"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(literalTitle(std::string(c.text)), QString::fromUtf8(c.title)) << c.text;
        EXPECT_EQ(literalTitle(QString::fromUtf8(c.text)), QString::fromUtf8(c.title)) << c.text;
    }
}

TEST(LiteralTitle, MenuEntriesShowTheirTitleAsItIs) {
    QMenu menu;
    addMenuEntries(&menu, {{QStringLiteral("Copy Q&A"), true, [] {}}});
    ASSERT_EQ(menu.actions().size(), 1);
    // iconText() falls back to the action's text without its mnemonic marks: "Copy Q&&A" reads
    // back as "Copy Q&A", an undoubled one as "Copy QA".
    EXPECT_EQ(menu.actions().front()->iconText(), QStringLiteral("Copy Q&A"));
}

}  // namespace
}  // namespace zentor
