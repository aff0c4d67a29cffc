/*
 * Checks the parts of the create sheets that list lines: the counts with their rejected and
 * skipped lines, the card of negative conflicts and the keyword preview. Each test hands a part
 * plain data and reads back the texts it shows. Long lists are cut at a cap and end in a line
 * counting the rest, so expected sizes are often the cap plus one or more fixed lines. The parts
 * share the fixture's NameMask, which replaces keyword texts when it is switched on.
 */
#include <QLabel>

#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "Zentor/creation/CreateNegativeConflictCard.h"
#include "Zentor/creation/CreateSkipList.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "tests/app/creation/CreateLooks.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

std::vector<KeywordRejection> rejections(std::size_t count) {
    std::vector<KeywordRejection> list;
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(KeywordRejection{static_cast<std::int64_t>(i + 1), "bad " + std::to_string(i), "Too long."});
    }
    return list;
}

std::vector<SkippedLine> skipped(std::size_t count) {
    std::vector<SkippedLine> list;
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(
            SkippedLine{static_cast<std::int64_t>(i + 1), "word " + std::to_string(i), KeywordMatchType::exact});
    }
    return list;
}

// The framework builds a new fixture for each test, so a mask switched on in one test is off again
// in the next.
class CreateListPartsTest : public ::testing::Test {
protected:
    NameMask mask{std::make_shared<InMemoryDefaults>(), LaunchOptions{}};
};

TEST_F(CreateListPartsTest, StatsShowCountsListsAndCappedRejections) {
    CreateListStats stats(&mask);
    stats.show();
    CreateListStats::Input input;
    input.toAdd = 12;
    // A count without any items: the headline reports the duplicate, yet the list stays hidden
    // because it goes by the items. The singular wording is covered here too.
    input.duplicates = 1;
    stats.setInput(input);
    EXPECT_EQ(stats.headline()->text(), "12 to add, 1 duplicate skipped, 0 lines with problems");
    EXPECT_FALSE(stats.note()->isVisible());
    EXPECT_FALSE(stats.duplicateList()->isVisible()) << "no items, no list";

    // The 40 lines shown, then the more line counting the rest.
    struct Case {
        std::size_t rejected;
        int lines;
        QString last;
    };
    // The more line is an extra line, so 41 rejections give 40 lines plus "1 more", still 41 in
    // all. With 300 the rest is 300 - 40 = 260.
    for (const Case& each : std::vector<Case>{{0, 0, QString()},
                                              {40, 40, QStringLiteral("Line 40: bad 39 \u2014 Too long.")},
                                              {41, 41, QStringLiteral("\u2026 and 1 more")},
                                              {42, 41, QStringLiteral("\u2026 and 2 more")},
                                              {300, 41, QStringLiteral("\u2026 and 260 more")}}) {
        input.rejected = rejections(each.rejected);
        stats.setInput(input);
        EXPECT_EQ(stats.rejectedLines().size(), each.lines) << each.rejected;
        // For the empty case this asks for index -1. QStringList::value then returns an empty
        // string, which matches the expected one without a special case.
        EXPECT_EQ(stats.rejectedLines().value(each.lines - 1), each.last) << each.rejected;
        // Guards the index 39 below, since the empty case has no such line. The other cases all
        // have at least 40.
        if (each.lines > 1) {
            EXPECT_EQ(stats.rejectedLines()[39], QStringLiteral("Line 40: bad 39 \u2014 Too long.")) << each.rejected;
        }
    }

    // The input is reused, so the 12 to add and the single duplicate from above are still set.
    // That single duplicate now stands against two items, which tells the headline's source from
    // the list title's.
    input.already = 3;
    input.alreadyPlace = "this ad group";
    input.duplicateItems = skipped(2);
    input.alreadyItems = skipped(3);
    input.note = "Bids are in EUR.";
    input.rejected = rejections(2);
    stats.setInput(input);
    EXPECT_EQ(stats.headline()->text(),
              "12 to add, 1 duplicate skipped, 3 already in this ad group, 2 lines with problems")
        << "the headline counts duplicates as given, the list title counts the items";
    EXPECT_EQ(stats.duplicateList()->title(), "2 duplicates skipped");
    EXPECT_EQ(stats.alreadyList()->title(), "3 already in this ad group");
    EXPECT_TRUE(stats.note()->isVisible());
    // A label replaces the wording built from the place. The number in the title still comes from
    // the three items.
    input.alreadyLabel = "already negative here";
    stats.setInput(input);
    EXPECT_EQ(stats.alreadyList()->title(), "3 already negative here");
}

TEST_F(CreateListPartsTest, SkipListStartsClosedKeepsItsStateAndClosesWhenItGoes) {
    CreateListStats stats(&mask);
    stats.show();
    CreateListStats::Input input;
    input.duplicateItems = skipped(41);
    stats.setInput(input);
    // This pointer is kept across the later setInput calls, so the test also relies on the list
    // widget being updated in place.
    CreateSkipList* list = stats.duplicateList();
    EXPECT_FALSE(list->isOpen());
    // 41 lines here are not the 41 items: they are 40 items and the line for the one left over.
    EXPECT_EQ(list->lines().size(), 41);
    EXPECT_EQ(list->lines().first(), "Line 1: word 0 (Exact)");
    EXPECT_EQ(list->lines().last(), "\u2026 and 1 more");
    // Opened by hand first, so that the next input can show whether a change of items closes it.
    list->setOpen(true);
    input.duplicateItems = skipped(5);
    stats.setInput(input);
    EXPECT_TRUE(list->isOpen()) << "new items keep it open";
    input.duplicateItems.clear();
    // This pass with no items is what resets the list. Going straight from five items to one would
    // be a mere change and would leave it open.
    stats.setInput(input);
    input.duplicateItems = skipped(1);
    stats.setInput(input);
    EXPECT_FALSE(list->isOpen()) << "a list that went and came back starts closed";
    EXPECT_EQ(list->title(), "1 duplicate skipped");
}

TEST_F(CreateListPartsTest, ConflictCardShowsWarningConflictsOrNothing) {
    LookedColumn host(AppLook::classic);
    CreateNegativeConflictCard& card = *host.add(new CreateNegativeConflictCard(&mask));
    host.show();
    EXPECT_FALSE(card.isVisible()) << "no conflicts, nothing";
    std::vector<NegativeConflict> conflicts;
    // Eleven conflicts are one more than the card lists, which makes the more line appear.
    for (int i = 0; i < 11; ++i) {
        conflicts.push_back(NegativeConflict{NegativeKeywordDraft{"free", KeywordMatchType::broad},
                                             "free app " + std::to_string(i), "EXACT"});
    }
    // With the last argument true the conflicts are passed but not listed. The only line says the
    // check could not be made, so the user does not take silence for a clear result.
    card.setConflicts(conflicts, 1, true);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.lines(), QStringList{QStringLiteral(
                                "Could not check against your keywords: this campaign's keywords are not loaded yet")});
    card.setConflicts(conflicts, 1, false);
    // One opening line, ten conflicts, the more line and the closing note make 13. That puts the
    // first conflict at index 1 and the last two lines at 11 and 12.
    ASSERT_EQ(card.lines().size(), 13);
    // The match type arrives as the raw text "EXACT" and is shown in the same form as the draft's
    // own type.
    EXPECT_EQ(card.lines()[1], QStringLiteral("free (Broad) \u2192 free app 0 (Exact)"));
    EXPECT_EQ(card.lines()[11], QStringLiteral("\u2026 and 1 more"));
    EXPECT_EQ(card.lines()[12], QStringLiteral("You can still add them if you want that. Nothing is blocked."));
    QColor tint = CreateNegativeConflictCard::warningColor(card.theme(), false);
    // The border is the warning colour at 0.6 opacity, so the expected colour needs the same alpha
    // before the two are compared.
    tint.setAlphaF(0.6);
    EXPECT_EQ(card.card()->borderColor(), tint);
    // Without conflicts the card goes away again, as it must when the user removes the clashing
    // words.
    card.setConflicts({}, 0, false);
    EXPECT_FALSE(card.isVisible());
}

// The bid column is sized from its texts: "ad group bid" in the fixed font is wider than the
// column's usual width.
TEST_F(CreateListPartsTest, PreviewColumnsFitTheirTexts) {
    LookedColumn host(AppLook::classic);
    auto* preview = host.add(new CreateKeywordPreview(&mask));
    preview->setRows({{"photo editor", "Exact", "ad group bid"}, {"filters", "Broad", "$1,234,567.89"}}, 60);
    host.show();
    // The pending layout work has to run first, or the widths below would be measured before the
    // columns are settled.
    QCoreApplication::processEvents();
    int bids = 0;
    for (QLabel* label : preview->findChildren<QLabel*>(QStringLiteral("createPreviewSecondary"))) {
        // The inner width must hold the whole text in the label's own font, otherwise the text
        // would be cut.
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << label->text().toStdString();
        // Only right-aligned labels count as bids. The total of two, one per row, also keeps the
        // test from passing when no label is found at all.
        if (label->alignment() & Qt::AlignRight) ++bids;
    }
    EXPECT_EQ(bids, 2);
}

TEST_F(CreateListPartsTest, PreviewCountsAndCapsRows) {
    CreateKeywordPreview preview(&mask);
    // Without rows the preview still shows its count line.
    EXPECT_EQ(preview.lines(), QStringList{QStringLiteral("0 items")});
    preview.setRows({{"alpha", "Exact", "1.50 EUR"}}, 60);
    // The brackets around the list keep the macro from reading the comma between its two strings
    // as a new argument.
    EXPECT_EQ(preview.lines(), (QStringList{QStringLiteral("1 item"), QStringLiteral("alpha | Exact | 1.50 EUR")}));
    std::vector<CreateKeywordPreview::Row> rows(75, {"k", "Broad", "1.00"});
    preview.setRows(rows, 60);
    // The count line, 60 rows and the more line make 62. The rest is 75 - 60 = 15, while the count
    // line gives the full 75.
    ASSERT_EQ(preview.lines().size(), 62);
    EXPECT_EQ(preview.lines().first(), "75 items");
    EXPECT_EQ(preview.lines().last(), "\u2026 and 15 more");
}

TEST_F(CreateListPartsTest, HideNamesMasksKeywordTextsOnly) {
    mask.setEnabled(true);
    const std::string placeholder = mask.keyword("secret word");
    // If the mask returned the word unchanged, the checks below would pass without any masking, so
    // the test stops here.
    ASSERT_NE(placeholder, "secret word");
    CreateKeywordPreview preview(&mask);
    preview.setRows({{"secret word", "Exact", "1.00"}}, 60);
    // Match type and bid stay readable. The same placeholder is expected from both parts, since
    // they ask the same mask.
    EXPECT_EQ(preview.lines()[1].toStdString(), placeholder + " | Exact | 1.00");
    CreateListStats stats(&mask);
    CreateListStats::Input input;
    input.rejected = {KeywordRejection{3, "secret word", "Too long."}};
    stats.setInput(input);
    // The 3 comes from the rejection itself, not from its place in the list, where it is the
    // first.
    EXPECT_EQ(stats.rejectedLines()[0].toStdString(), "Line 3: " + placeholder + " \u2014 Too long.");
}

TEST_F(CreateListPartsTest, GrabsInEveryLook) {
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        LookedColumn host(look);
        auto* stats = host.add(new CreateListStats(&mask));
        CreateListStats::Input input;
        input.toAdd = 2;
        input.rejected = rejections(2);
        input.duplicateItems = skipped(2);
        stats->setInput(input);
        auto* card = host.add(new CreateNegativeConflictCard(&mask));
        card->setConflicts({NegativeConflict{NegativeKeywordDraft{"free", KeywordMatchType::exact}, "free", "EXACT"}},
                           1, false);
        auto* preview = host.add(new CreateKeywordPreview(&mask));
        preview->setRows({{"alpha", "Exact", "1.00"}, {"beta", "Broad", "2.00"}}, 60);
        host.show();
        // Nothing about the drawing is judged here. The test passes once all three parts are built
        // in the look and the grab is saved.
        EXPECT_TRUE(host.saveGrab(QStringLiteral("lists-") + lookName(look)));
    }
}

}  // namespace
}  // namespace zentor::test
