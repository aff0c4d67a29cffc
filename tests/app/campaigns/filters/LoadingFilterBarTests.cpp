/*
 * Builds a LoadingFilterBar over the fixture model's filters and date range, then checks that
 * status and date can already be changed while countries, columns and export stay disabled under
 * their plain labels. A choice made in the bar lands in the model, and the status label follows
 * it.
 */
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "Zentor/campaigns/filters/DateRangeButton.h"
#include "Zentor/campaigns/filters/LoadingFilterBar.h"
#include "tests/app/campaigns/filters/FilterBarFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// Matches the shown text exactly and returns null when nothing fits, so the caller asserts the
// result before triggering it.
QAction* menuAction(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions())
        if (action->text() == title) return action;
    return nullptr;
}

class LoadingFilterBarTest : public FilterBarFixture {};

TEST_F(LoadingFilterBarTest, WorksForStatusAndRangeOnly) {
    LoadingFilterBar bar(*model().filters(), *model().range());
    EXPECT_TRUE(bar.statusButton()->isEnabled());
    EXPECT_TRUE(bar.dateButton()->isEnabled());
    for (QToolButton* idle : {bar.countriesButton(), bar.columnsButton(), bar.exportButton()})
        EXPECT_FALSE(idle->isEnabled()) << idle->text().toStdString();
    EXPECT_EQ(bar.countriesButton()->text(), "Countries");
    EXPECT_EQ(bar.columnsButton()->text(), "Columns");
    EXPECT_EQ(bar.exportButton()->text(), "Export CSV");

    EXPECT_EQ(bar.statusButton()->text(), "Status: Running");
    QAction* paused = menuAction(bar.statusButton()->menu(), "Paused");
    ASSERT_NE(paused, nullptr);
    paused->trigger();
    EXPECT_EQ(model().filters()->filters().status(), StatusFilter::paused);
    EXPECT_EQ(bar.statusButton()->text(), "Status: Paused");

    // The range changes within trigger() itself: the check below waits for nothing.
    for (QAction* action : bar.dateButton()->presetActions()) {
        if (action->text() == "Last 30 days") action->trigger();
    }
    EXPECT_EQ(model().range()->rangeSpec().preset, ReportPreset::last30);
}

}  // namespace
}  // namespace zentor::test
