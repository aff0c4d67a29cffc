/*
 * Checks the view that tells what a create run did: its headline and caption, one line per outcome
 * with symbol and colour, and the size of the list that draws them. Small helpers build reports,
 * setReport turns one into shown lines, and the tests read those lines or measure the laid-out
 * widgets. Texts can be read from a view that was never shown, while visibility, geometry and
 * scrolling need a shown host. Names go through the fixture's NameMask when the lines are made, so
 * a changed mask needs a new setReport call.
 */
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include "Zentor/creation/CreateResultDelegate.h"
#include "Zentor/creation/CreateResultView.h"
#include "Zentor/creation/CreateSymbolLabel.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/PlainColors.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "tests/app/creation/CreateLooks.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// Builds one of three outcomes: worked, failed, or unsure when unknown is set with success false.
// Only a success gets an id; the other two carry the error message.
CreateItemResult keywordResult(std::string text, bool success, bool unknown = false) {
    CreateItemResult result{std::move(text), KeywordMatchType::exact};
    result.success = success;
    result.unknown = unknown;
    if (success)
        result.createdId = 1;
    else
        result.errorMessage = "Apple said no";
    return result;
}

// Wraps the keyword results in one ad group that was created itself. Any failure in the report
// therefore comes from the keywords alone. A dry run gets a negative id in place of a real one.
CreationReport groupReport(std::vector<CreateItemResult> keywords, bool dryRun = false) {
    CreationReport report;
    report.dryRun = dryRun;
    AdGroupOutcome group;
    group.name = "Main";
    group.created = CreatedEntity{dryRun ? -2 : 202, std::string("Main"), {}, {}};
    group.keywordResults = std::move(keywords);
    report.adGroups = {group};
    return report;
}

// The views keep a pointer to this mask. As a member of the fixture it outlives the hosts and
// views that the test bodies create.
class CreateResultViewTest : public ::testing::Test {
protected:
    NameMask mask{std::make_shared<InMemoryDefaults>(), LaunchOptions{}};
};

TEST_F(CreateResultViewTest, NothingWithoutAReport) {
    LookedColumn host(AppLook::classic);
    auto* view = host.add(new CreateResultView(&mask));
    host.show();
    // The host is shown, so the headline is hidden by the view's own choice and not because its
    // window is.
    EXPECT_FALSE(view->headline()->isVisible());
    EXPECT_TRUE(view->shownLines().empty());
}

TEST_F(CreateResultViewTest, HeadlinesAndCaption) {
    CreationReport refused;
    // The refused report is a dry run as well, yet its headline says that nothing was sent.
    // Refusal goes before the test run wording.
    refused.dryRun = true;
    refused.refused = {"Enter a name.", "Pick a country."};
    struct Case {
        const char* name;
        CreationReport report;
        QString headline;
        std::string symbol;
        bool caption;
    };
    // The caption shows for both dry runs, refused or not, and for neither live one. A single
    // failed keyword is enough to change the headline of a report in which the rest worked.
    const std::vector<Case> cases{
        {"test run, all worked", groupReport({keywordResult("a", true)}, true),
         QStringLiteral("Test run: everything worked, nothing was sent to Apple Ads"), "checkmark.circle.fill", true},
        {"live, all worked", groupReport({keywordResult("a", true)}), QStringLiteral("Everything was created"),
         "checkmark.circle.fill", false},
        {"refused", refused, QStringLiteral("Nothing was sent"), "exclamationmark.triangle.fill", true},
        {"one keyword failed", groupReport({keywordResult("a", true), keywordResult("b", false)}),
         QStringLiteral("Some things did not work"), "exclamationmark.triangle.fill", false},
    };
    for (const Case& each : cases) {
        LookedColumn host(AppLook::classic);
        auto* view = host.add(new CreateResultView(&mask));
        view->setReport(each.report);
        // Visibility is only meaningful in a shown window, so this must come before the caption
        // check. The report is set earlier, as a caller might do.
        host.show();
        EXPECT_EQ(view->headline()->text(), each.headline) << each.name;
        EXPECT_EQ(view->headline()->symbol(), each.symbol) << each.name;
        EXPECT_EQ(view->caption()->isVisible(), each.caption) << each.name;
    }

    CreateResultView view(&mask);
    view.setReport(refused);
    // One line for the refusal and one for each of the two problems.
    ASSERT_EQ(view.shownLines().size(), 3u);
    EXPECT_EQ(view.shownLines()[0].title, "Nothing was sent");
    EXPECT_EQ(view.shownLines()[0].detail, QStringLiteral("These problems must be fixed first:"));
    // The line has its own symbol, a cross, while the headline of the same report shows a
    // triangle.
    EXPECT_EQ(view.shownLines()[0].symbol, "xmark.circle.fill");
}

TEST_F(CreateResultViewTest, ToneSymbolsAndColoursByLook) {
    const CreationReport report =
        groupReport({keywordResult("a", true), keywordResult("b", false), keywordResult("c", false, true)});
    for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
        LookedColumn host(look);
        auto* view = host.add(new CreateResultView(&mask));
        view->setReport(report);
        host.show();
        const LookTheme theme = view->theme();
        std::map<std::string, QColor> colours;
        // Keyed by symbol, so lines of the same tone fall together. A size of three means three
        // tones, not three lines.
        for (const auto& line : view->shownLines()) colours[line.symbol] = line.color;
        ASSERT_EQ(colours.size(), 3u) << "ok, failed and unsure lines";
        // The classic look takes fixed plain colours and the other two take the fills of their
        // theme, so the expected colour depends on this flag.
        const bool classic = look == AppLook::classic;
        EXPECT_EQ(colours["checkmark.circle.fill"], classic ? PlainColors::green() : theme.good.fill);
        EXPECT_EQ(colours["xmark.circle.fill"], classic ? PlainColors::red() : theme.bad.fill);
        EXPECT_EQ(colours["questionmark.circle.fill"], classic ? PlainColors::orange() : theme.warn.fill);
        EXPECT_TRUE(host.saveGrab(QStringLiteral("result-") + lookName(look)));
    }
}

TEST_F(CreateResultViewTest, HideNamesScrubsShownTextsOnly) {
    CreationReport report;
    AdGroupOutcome group;
    group.name = "Secret Group";
    group.created = CreatedEntity{202, std::string("Secret Group"), {}, {}};
    report.adGroups = {group};
    CreateResultView view(&mask);
    view.setReport(report);
    // Stops the test before the first line is read by index.
    ASSERT_FALSE(view.shownLines().empty());
    EXPECT_TRUE(view.shownLines()[0].title.contains(QStringLiteral("Secret Group"))) << "names show";
    EXPECT_FALSE(view.shownLines()[0].detail.has_value()) << "no detail, no second line";
    mask.setEnabled(true);
    const std::string placeholder = mask.adGroup(202, "Secret Group");  // the mask knows the name now
    // The report is set again because the lines made before still hold the open name. The mask was
    // asked for the group just above so that it can recognise the name inside a longer title.
    view.setReport(report);
    EXPECT_FALSE(view.shownLines()[0].title.contains(QStringLiteral("Secret Group")));
    EXPECT_TRUE(view.shownLines()[0].title.contains(QString::fromStdString(placeholder)));
    // Masking is for display only: the report itself must keep the real name.
    EXPECT_EQ(report.adGroups[0].name, "Secret Group");
}

// The card is as tall as its lines: measured at the width the list is laid out at, not at the
// narrower width it had before, so no empty room stays below the last line. Lines beyond the
// room the window has scroll inside the card.
TEST_F(CreateResultViewTest, TheCardFitsItsLinesUpToTheRoomThenScrolls) {
    struct Case {
        const char* name;
        int keywords;
        bool scrolls;
    };
    // Three lines fit the window and have to show in full. Three hundred cannot, so they have to
    // scroll.
    const Case cases[] = {{"a few lines", 3, false}, {"more lines than room", 300, true}};
    for (const Case& each : cases)
        for (AppLook look : {AppLook::classic, AppLook::calm, AppLook::bold}) {
            SCOPED_TRACE(std::string(each.name) + " " + lookName(look).toStdString());
            std::vector<CreateItemResult> keywords;
            // Even numbers succeed and odd ones fail, so lines with and without an error message
            // are both measured.
            for (int i = 0; i < each.keywords; ++i)
                keywords.push_back(keywordResult("running shoes for trail number " + std::to_string(i), i % 2 == 0));
            LookedColumn host(look);
            auto* view = host.add(new CreateResultView(&mask));
            // This spacer takes the height left over in the column. Without it the layout could
            // stretch the view, and the check for empty room would measure that stretch. The
            // layout owns the item.
            host.content()->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
            view->setReport(groupReport(keywords, true));
            host.show();
            // The layout must be finished before the grab and before any geometry is read.
            QCoreApplication::processEvents();
            EXPECT_TRUE(
                host.saveGrab(QStringLiteral("result-%1-%2").arg(lookName(look), each.scrolls ? "long" : "short")));
            QListView* list = view->list();
            const int rows = list->model()->rowCount();
            ASSERT_GT(rows, 0);
            // The view is a direct child of the content widget, so its geometry and the content's
            // height share the same coordinates.
            EXPECT_LE(view->geometry().bottom(), host.content()->height()) << "within the window";
            if (each.scrolls) {
                EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
                // The remaining checks are about a list that fits, which does not hold for the
                // long one.
                continue;
            }
            EXPECT_EQ(list->verticalScrollBar()->maximum(), 0) << "every line shows";
            // The rectangle is in viewport coordinates. With nothing to scroll, its bottom is
            // where the last line really ends.
            const int lastBottom = list->visualRect(list->model()->index(rows - 1, 0)).bottom();
            // The bottom of a QRect is inclusive, hence the 1: a viewport 100 high ends at pixel
            // row 99, so a last line ending at 97 leaves 2 empty. The spacing on either side of a
            // line is allowed for.
            EXPECT_LE(list->viewport()->height() - 1 - lastBottom, 2 * list->spacing())
                << "no empty room below the lines";
        }
}

// Resizing the window over a long result: a line wraps to the new width, and the heights kept
// for the rows stay one per row whatever widths were seen.
TEST_F(CreateResultViewTest, LineHeightsFollowTheWidthAndStayOnePerRow) {
    std::vector<CreateItemResult> keywords;
    for (int i = 0; i < 40; ++i)
        keywords.push_back(keywordResult("running shoes for trail and road number " + std::to_string(i), false));
    LookedColumn host(AppLook::calm);
    auto* view = host.add(new CreateResultView(&mask));
    view->setReport(groupReport(keywords));
    host.show();
    QListView* list = view->list();
    // The heights are asked from the delegate itself, so the test stops if the list uses another
    // one.
    auto* delegate = qobject_cast<CreateResultDelegate*>(list->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const int rows = list->model()->rowCount();

    // The list's own width aside, as the list asks when it lays rows out at a width.
    auto heightAt = [&](int width, int row) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        // Without a widget the delegate has to go by the width of the rectangle below, which lets
        // the test ask for widths the list does not have.
        option.widget = nullptr;
        option.rect = QRect(0, 0, width, 20);
        return delegate->sizeHint(option, list->model()->index(row, 0)).height();
    };
    const int wide = heightAt(900, 0);
    // The wide height is taken first and kept, so it can be compared again after many other widths
    // were asked for.
    EXPECT_GT(heightAt(160, 0), wide) << "a narrow row wraps its line";
    // From 160 to 900 in steps of 20 gives 38 widths for each row. Heights kept per width would
    // pile up to 38 times the number of rows.
    for (int width = 160; width <= 900; width += 20)
        for (int row = 0; row < rows; ++row) heightAt(width, row);
    EXPECT_LE(delegate->keptHeights(), rows);
    // Back at the first width the height must be the first one again. A height left from a
    // narrower width would be too large.
    EXPECT_EQ(heightAt(900, 0), wide);
}

}  // namespace
}  // namespace zentor::test
