#include <QLabel>
#include <QPushButton>

#include "Zentor/campaigns/screens/EmptyRows.h"
#include "Zentor/campaigns/screens/PlaceholderRows.h"
#include "Zentor/session/KeywordScreenState.h"
#include "tests/app/campaigns/filters/FilterBarFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

TEST(EmptyRowsTextTest, TitleAndDescriptionByKindAndHiddenCount) {
    struct Case {
        TableKind kind;
        std::int64_t total;
        UnavailableText text;
    };
    const std::vector<Case> cases{
        {TableKind::campaigns(), 0, {"No campaigns", "tray", "This app has no campaigns in this ad account.", ""}},
        {TableKind::adGroups(), 0, {"No ad groups", "tray", "Nothing here in this period.", ""}},
        {TableKind::keywords(true), 0, {"No keywords", "tray", "Nothing here in this period.", ""}},
        {TableKind::keywords(false),
         5,
         {"No keywords match", "line.3.horizontal.decrease.circle",
          "5 keywords are hidden by the filters or the search.", "Reset filters"}},
        // One hidden row reads in the singular.
        {TableKind::campaigns(),
         1,
         {"No campaigns match", "line.3.horizontal.decrease.circle",
          "1 campaign is hidden by the filters or the search.", "Reset filters"}},
    };
    for (const Case& c : cases) EXPECT_EQ(EmptyRows::text(c.kind, c.total), c.text) << c.text.title;
}

class DrillRowsTest : public FilterBarFixture {};

TEST_F(DrillRowsTest, ResetFiltersShowsEveryStatusAndCountryAndClearsTheSearch) {
    model().filters()->setFilters(DrillFilters(StatusFilter::paused, {"US", "DE"}));
    session().screenState()->setCampaignSearch("shoes");
    EmptyRows empty(*model().filters(), *session().screenState(), TableKind::keywords(false), 5);
    ASSERT_NE(empty.view()->actionButton(), nullptr);
    empty.view()->actionButton()->click();
    // All, not the filter bar's default of Running.
    EXPECT_EQ(model().filters()->filters(), DrillFilters(StatusFilter::all, {}));
    EXPECT_NE(model().filters()->filters(), CampaignsFilters::defaultFilters());
    EXPECT_EQ(session().screenState()->campaignSearch(), "");
}

TEST_F(DrillRowsTest, AnEmptyLevelOffersNoReset) {
    EmptyRows empty(*model().filters(), *session().screenState(), TableKind::adGroups(), 0);
    EXPECT_EQ(empty.view()->actionButton(), nullptr);
    EXPECT_EQ(empty.view()->titleLabel()->text(), "No ad groups");
}

TEST_F(DrillRowsTest, SkeletonHasEightAlternatingRowsUnderTheMessage) {
    PlaceholderRows rows("Loading campaigns");
    EXPECT_EQ(rows.messageLabel()->text(), "Loading campaigns");
    EXPECT_EQ(rows.accessibleName(), "Loading campaigns");
    ASSERT_EQ(rows.rows().size(), 8u);
    for (int row = 0; row < 8; ++row) {
        const auto labels = rows.rows()[static_cast<std::size_t>(row)]->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 4) << row;
        EXPECT_EQ(labels[0]->text().toStdString(),
                  row % 2 == 0 ? "Placeholder campaign name here" : "Another placeholder name");
        EXPECT_EQ(labels[1]->text(), "$1,234.56");
        EXPECT_EQ(labels[2]->text(), "1,234");
        EXPECT_EQ(labels[3]->text(), "$1.23");
    }
}

}  // namespace
}  // namespace zentor::test
