#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>

#include "Zentor/campaigns/filters/CountryFilterButton.h"
#include "Zentor/campaigns/filters/DateRangeButton.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "ZentorCore/drill/FilterBarMenu.h"
#include "app/helpers/SymbolContrast.h"
#include "tests/app/campaigns/filters/FilterBarFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zentor::test {
namespace {

namespace fs = std::filesystem;
using Kind = CampaignsRevenue::RCState::Kind;

// ----- What the bar shows, without a widget -----

TEST(FilterBarMenuTest, StatusTitleAndResetFollowTheFilters) {
    const DrillFilters& defaults = CampaignsFilters::defaultFilters();
    EXPECT_EQ(FilterBarMenu::statusTitle(defaults), "Status: Running");
    struct Case {
        DrillFilters filters;
        std::string title;
        bool reset;
    };
    const std::vector<Case> cases{
        {DrillFilters(StatusFilter::running, {}), "Status: Running", false},
        {DrillFilters(StatusFilter::all, {}), "Status: All", true},
        {DrillFilters(StatusFilter::onHold, {}), "Status: On hold", true},
        {DrillFilters(StatusFilter::running, {"us"}), "Status: Running", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterBarMenu::statusTitle(c.filters), c.title);
        EXPECT_EQ(FilterBarMenu::showsReset(c.filters, defaults), c.reset) << c.title;
    }
}

std::vector<std::string> titles(const std::vector<FilterBarMenu::ColumnToggle>& toggles) {
    std::vector<std::string> out;
    for (const auto& toggle : toggles) out.push_back(toggle.title);
    return out;
}

TEST(FilterBarMenuTest, ColumnCataloguePerTable) {
    const std::vector<std::string> campaigns{"Status",    "Daily budget", "Countries", "Spend",       "Installs",
                                             "CPI",       "Revenue",      "Proceeds",  "Apple & tax", "Net profit",
                                             "Profit",    "Return",       "ROAS",      "Net ROAS",    "Trials",
                                             "Purchases", "Impressions",  "Taps",      "TTR",         "Avg CPT"};
    const ColumnAvailability all = ColumnAvailability::all();
    EXPECT_EQ(titles(FilterBarMenu::columnToggles(TableKind::campaigns(), std::nullopt, all, {})), campaigns);

    std::vector<std::string> adGroups = campaigns;
    std::erase(adGroups, "Daily budget");
    std::erase(adGroups, "Countries");
    EXPECT_EQ(titles(FilterBarMenu::columnToggles(TableKind::adGroups(), std::nullopt, all, {})), adGroups);

    std::vector<std::string> keywords = adGroups;
    for (const char* title : {"Match", "Bid", "Rank (last wk)", "Share (last wk)"}) keywords.push_back(title);
    EXPECT_EQ(titles(FilterBarMenu::columnToggles(TableKind::keywords(false), std::nullopt, all, {})), keywords);
    keywords.insert(keywords.begin(), "Ad group");
    EXPECT_EQ(titles(FilterBarMenu::columnToggles(TableKind::keywords(true), std::nullopt, all, {})), keywords);
}

TEST(FilterBarMenuTest, ColumnsWithoutDataSayWhyAndStayOff) {
    ColumnAvailability noRevenue = ColumnAvailability::all();
    noRevenue.revenue = noRevenue.proceeds = noRevenue.trials = noRevenue.purchases = false;
    const std::set<DrillColumn> chosen{DrillColumn::spend, DrillColumn::revenue};
    const auto toggles = FilterBarMenu::columnToggles(
        TableKind::adGroups(), std::vector{DrillColumn::revenue, DrillColumn::spend}, noRevenue, chosen);
    // The saved order first, the others in catalogue order.
    ASSERT_GE(toggles.size(), 3u);
    EXPECT_EQ(toggles[0],
              (FilterBarMenu::ColumnToggle{DrillColumn::revenue, "Revenue \u2014 Connect RevenueCat", false, false}));
    EXPECT_EQ(toggles[1], (FilterBarMenu::ColumnToggle{DrillColumn::spend, "Spend", true, true}));
    EXPECT_EQ(toggles[2], (FilterBarMenu::ColumnToggle{DrillColumn::status, "Status", false, true}));
}

TEST(FilterBarMenuTest, RankSourceOnKeywordTablesWithRankOrShareChosenAndAvailable) {
    ColumnAvailability noRank = ColumnAvailability::all();
    noRank.rank = noRank.share = false;
    ColumnAvailability shareOnly = noRank;
    shareOnly.share = true;
    const std::set<DrillColumn> rankChosen{DrillColumn::rank};
    const std::set<DrillColumn> shareChosen{DrillColumn::share};
    struct Case {
        const char* name;
        TableKind kind;
        ColumnAvailability availability;
        std::set<DrillColumn> chosen;
        bool shows;
    };
    const std::vector<Case> cases{
        {"keywords with rank", TableKind::keywords(true), ColumnAvailability::all(), rankChosen, true},
        {"keywords of a group with share", TableKind::keywords(false), shareOnly, shareChosen, true},
        {"no rank data", TableKind::keywords(true), noRank, rankChosen, false},
        {"neither chosen", TableKind::keywords(true), ColumnAvailability::all(), {DrillColumn::spend}, false},
        {"ad groups", TableKind::adGroups(), ColumnAvailability::all(), rankChosen, false},
        {"campaigns", TableKind::campaigns(), ColumnAvailability::all(), rankChosen, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterBarMenu::showsRankSource(c.kind, c.availability, c.chosen), c.shows) << c.name;
}

TEST(FilterBarMenuTest, TheDialogProposesTheNameWithoutItsSuffix) {
    EXPECT_EQ(FilterBarMenu::proposedName("Vantiro-App-campaigns-2026-03-03_2026-03-09.csv"),
              "Vantiro-App-campaigns-2026-03-03_2026-03-09");
    EXPECT_EQ(FilterBarMenu::proposedName("Vantiro-app-x-_.csv"), "Vantiro-app-x-_");
}

// ----- The bar -----

using FilterBarTest = FilterBarFixture;

QAction* actionTitled(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

TEST_F(FilterBarTest, StatusMenuAndResetFilters) {
    FilterBar& filterBar = makeBar(TableKind::campaigns(), "campaigns", true);
    EXPECT_EQ(filterBar.statusButton()->text(), "Status: Running");
    EXPECT_TRUE(filterBar.resetButton()->isHidden());
    QMenu* menu = filterBar.statusButton()->menu();
    std::vector<QString> entries;
    for (QAction* action : menu->actions())
        if (action->isCheckable()) entries.push_back(action->text());
    EXPECT_EQ(entries, (std::vector<QString>{"All", "Running", "Paused", "On hold"}));
    EXPECT_TRUE(actionTitled(menu, "Running")->isChecked());

    model().filters()->setFilters(DrillFilters(StatusFilter::running, {"DE"}));
    actionTitled(menu, "All")->trigger();
    EXPECT_EQ(model().filters()->filters(), DrillFilters(StatusFilter::all, {"DE"}));
    EXPECT_EQ(filterBar.statusButton()->text(), "Status: All");
    EXPECT_TRUE(actionTitled(menu, "All")->isChecked());
    EXPECT_FALSE(filterBar.resetButton()->isHidden());
    EXPECT_EQ(filterBar.resetButton()->text(), "Reset filters");

    model().range()->setRangeSpec(ReportRangeSpec{ReportPreset::last30, {}, {}});
    filterBar.resetButton()->click();
    EXPECT_EQ(model().filters()->filters(), CampaignsFilters::defaultFilters());
    EXPECT_TRUE(filterBar.resetButton()->isHidden());
    // The range is not a filter.
    EXPECT_EQ(model().range()->rangeSpec().preset, ReportPreset::last30);
}

TEST_F(FilterBarTest, SidePaddingFollowsTheLook) {
    makeBar(TableKind::campaigns(), "campaigns");
    for (auto [look, side] :
         {std::pair{AppLook::calm, 20}, std::pair{AppLook::classic, 14}, std::pair{AppLook::bold, 20}}) {
        bar().setLook(look);
        const QMargins margins = bar().layout()->contentsMargins();
        EXPECT_EQ(margins.left(), side);
        EXPECT_EQ(margins.right(), side);
        EXPECT_EQ(margins.bottom(), 8);
    }
}

// Status, globe, calendar, columns and export read on the bar in a dark palette as in the
// light one: they take the bar's text colour, not the icon theme's fixed grey.
TEST_F(FilterBarTest, SymbolsStandOutOnTheBarInDarkAndLight) {
    const QPalette original = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
    for (const auto& [scheme, palette] : {std::pair{"dark", darkDesktopPalette()}, std::pair{"light", original}}) {
        // The desktop's palette, as the application starts with it.
        QApplication::setPalette(palette);
        FilterBar& filterBar = makeBar(TableKind::campaigns(), "campaigns", true);
        QWidget* globe = nullptr;
        for (QLabel* label : filterBar.countryButton()->findChildren<QLabel*>()) {
            if (label->property(Symbols::property).toString() == "globe") globe = label;
        }
        ASSERT_NE(globe, nullptr);
        const std::vector<QWidget*> symbols{filterBar.statusButton(), globe, filterBar.dateButton(),
                                            filterBar.columnsButton(), filterBar.exportButton()};
        for (QWidget* symbol : symbols) {
            SCOPED_TRACE(std::string(scheme) + " " + symbol->property(Symbols::property).toString().toStdString());
            const QImage shown = shownSymbol(symbol);
            ASSERT_FALSE(shown.isNull());
            EXPECT_GE(symbolContrast(shown, filterBar.palette().color(QPalette::Window)), 3.0);
        }
    }
}

TEST_F(FilterBarTest, CountryFilterOnlyWhereAsked) {
    EXPECT_NE(makeBar(TableKind::campaigns(), "campaigns", true).countryButton(), nullptr);
    EXPECT_EQ(makeBar(TableKind::adGroups(), "ad-groups", false).countryButton(), nullptr);
    EXPECT_NE(bar().dateButton(), nullptr);
}

TEST_F(FilterBarTest, RankSourceShowsWithRankDataAndPicksTheWeek) {
    makeBar(TableKind::keywords(true), "keywords");
    EXPECT_TRUE(bar().rankSource()->isHidden());

    session().rank()->setResult(checkResult({}));
    EXPECT_FALSE(bar().rankSource()->isHidden());
    ASSERT_NE(bar().rankSourceGroup()->button(static_cast<int>(RankSource::thisWeek)), nullptr);
    EXPECT_EQ(bar().rankSourceGroup()->button(static_cast<int>(RankSource::lastWeek))->text(), "Last week");
    EXPECT_TRUE(bar().rankSourceGroup()->button(static_cast<int>(RankSource::lastWeek))->isChecked());
    bar().rankSourceGroup()->button(static_cast<int>(RankSource::thisWeek))->click();
    EXPECT_EQ(session().screenState()->rankSource(), RankSource::thisWeek);

    model().filters()->setColumn(DrillColumn::rank, false, DrillScreenKind::keywords, true);
    EXPECT_FALSE(bar().rankSource()->isHidden());
    model().filters()->setColumn(DrillColumn::share, false, DrillScreenKind::keywords, true);
    EXPECT_TRUE(bar().rankSource()->isHidden());

    // Rows that carry a rank show it without a rank check result too.
    session().rank()->setResult(std::nullopt);
    model().filters()->resetColumns(DrillScreenKind::keywords);
    DrillRow ranked;
    ranked.rank = 3;
    bar().setTable({ranked}, TableKind::keywords(true), "keywords");
    EXPECT_FALSE(bar().rankSource()->isHidden());

    makeBar(TableKind::campaigns(), "campaigns");
    session().rank()->setResult(checkResult({}));
    EXPECT_TRUE(bar().rankSource()->isHidden());
}

TEST_F(FilterBarTest, TheColumnsMenuSaysWhenAdGroupNamesRepeat) {
    makeBar(TableKind::adGroups(), "ad-groups");
    DrillRow shared;
    shared.id = "a10";
    shared.level = DrillRow::Level::adGroup;
    shared.revenueNameShared = true;
    bar().setTable({shared}, TableKind::adGroups(), "ad-groups");
    QMenu* menu = bar().columnsButton()->menu();
    emit menu->aboutToShow();
    QAction* revenue =
        actionTitled(menu, QString::fromStdString(std::string("Revenue \u2014 ") + sharedAdGroupNameReason));
    ASSERT_NE(revenue, nullptr);
    EXPECT_FALSE(revenue->isEnabled());
    EXPECT_EQ(actionTitled(menu, "Revenue \u2014 No RevenueCat data in this period"), nullptr);
}

TEST_F(FilterBarTest, ColumnsMenuTogglesTheModelsColumns) {
    makeBar(TableKind::campaigns(), "campaigns");
    QMenu* menu = bar().columnsButton()->menu();
    emit menu->aboutToShow();
    QAction* revenue = actionTitled(menu, "Revenue \u2014 Connect RevenueCat");
    ASSERT_NE(revenue, nullptr);
    EXPECT_FALSE(revenue->isChecked());
    EXPECT_FALSE(revenue->isEnabled());
    QAction* spend = actionTitled(menu, "Spend");
    ASSERT_NE(spend, nullptr);
    EXPECT_TRUE(spend->isChecked());
    EXPECT_TRUE(spend->isEnabled());

    spend->toggle();
    ASSERT_TRUE(model().filters()->chosenColumns(DrillScreenKind::campaigns));
    EXPECT_FALSE(model().filters()->chosenColumns(DrillScreenKind::campaigns)->contains(DrillColumn::spend));
    emit menu->aboutToShow();
    EXPECT_FALSE(actionTitled(menu, "Spend")->isChecked());

    actionTitled(menu, "Reset Columns")->trigger();
    emit menu->aboutToShow();
    EXPECT_TRUE(actionTitled(menu, "Spend")->isChecked());
}

TEST_F(FilterBarTest, ColumnTitlesShowAnAmpersandAsItIs) {
    makeBar(TableKind::campaigns(), "campaigns");
    QMenu* menu = bar().columnsButton()->menu();
    emit menu->aboutToShow();
    QAction* appleCut = nullptr;
    for (QAction* action : menu->actions())
        if (action->data().toString() == "appleCut") appleCut = action;
    ASSERT_NE(appleCut, nullptr);
    // The shown text is the title with mnemonics stripped: a lone "&" would vanish there.
    EXPECT_TRUE(appleCut->iconText().startsWith("Apple & tax")) << appleCut->iconText().toStdString();
}

TEST_F(FilterBarTest, ExportBuildsTheFileAndProposesItsName) {
    makeBar(TableKind::campaigns(), "campaigns");
    EXPECT_FALSE(bar().exportButton()->isEnabled());
    EXPECT_EQ(bar().exportButton()->text(), "Export CSV");
    EXPECT_EQ(bar().exportButton()->toolTip(),
              "Save the rows shown as a CSV file with all columns, not only the visible ones");

    fullLoad({summer, winter});
    bar().setTable(rows(), TableKind::campaigns(), "campaigns");
    ASSERT_TRUE(bar().exportButton()->isEnabled());
    bar().exportButton()->click();
    // Every column of the kind, whatever the table shows.
    EXPECT_EQ(bar().fileData(), csvOf(rows(), TableKind::campaigns()));
    EXPECT_EQ(bar().fileData().rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(bar().fileData().find("Winter"), std::string::npos);
    EXPECT_EQ(bar().fileName(), "Vantiro-App-123456-campaigns-2026-03-03_2026-03-09.csv");
    QFileDialog* dialog = bar().saveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->defaultSuffix(), "csv");
    // The name is proposed without ".csv"; the dialog adds the suffix to what the user keeps.
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nameEdit, nullptr);
    EXPECT_EQ(nameEdit->text(), "Vantiro-App-123456-campaigns-2026-03-03_2026-03-09");
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_TRUE(dialog->selectedFiles().front().endsWith("/Vantiro-App-123456-campaigns-2026-03-03_2026-03-09.csv"))
        << dialog->selectedFiles().front().toStdString();
    dialog->reject();
}

TEST_F(FilterBarTest, WithoutAResultTheNameHasEmptyDays) {
    makeBar(TableKind::keywords(false), "keywords");
    bar().setTable({DrillRow{}}, TableKind::keywords(false), "keywords");
    bar().requestExport();
    EXPECT_EQ(bar().fileName(), "Vantiro-App-123456-keywords-_.csv");
    EXPECT_EQ(bar().fileData(), csvOf({DrillRow{}}, TableKind::keywords(false)));
}

class FilterBarWaitTest : public FilterBarFixture {
protected:
    // Campaigns loaded and their RevenueCat attribution held at the gate.
    void loadWithRevenueHeld() {
        revenueCat->holdAttribution = true;
        useRevenueModel();
        fullLoad({summer});
        ASSERT_TRUE(waitFor([&] { return model().revenue()->revenueLoading(false); }));
        makeBar(TableKind::campaigns(), "campaigns");
        bar().setTable(rows(), TableKind::campaigns(), "campaigns");
    }

    ~FilterBarWaitTest() override { revenueCat->attributionGate.open(); }

    bool dialogOpen() { return bar().saveDialog() && bar().saveDialog()->isVisible(); }
};

TEST_F(FilterBarWaitTest, WaitsForRevenueThenOpensTheDialog) {
    loadWithRevenueHeld();
    bar().exportButton()->click();
    EXPECT_TRUE(bar().waitingForRevenue());
    EXPECT_FALSE(bar().exportButton()->isEnabled());
    EXPECT_TRUE(bar().exportButton()->text().isEmpty());
    EXPECT_TRUE(bar().fileData().empty());
    EXPECT_FALSE(dialogOpen());

    revenueCat->attributionGate.open();
    ASSERT_TRUE(waitFor([&] { return dialogOpen(); }));
    EXPECT_FALSE(bar().waitingForRevenue());
    EXPECT_NE(bar().fileData().find("Summer Sale"), std::string::npos);
    EXPECT_EQ(bar().exportButton()->text(), "Export CSV");
}

TEST_F(FilterBarWaitTest, GoesAheadWhenTheWaitRunsOut) {
    revenueWait = std::chrono::milliseconds(20);
    loadWithRevenueHeld();
    bar().requestExport();
    ASSERT_TRUE(waitFor([&] { return dialogOpen(); }));
    EXPECT_TRUE(model().revenue()->revenueLoading(false));
    EXPECT_NE(bar().fileData().find("Summer Sale"), std::string::npos);
}

TEST_F(FilterBarWaitTest, AnotherTableDropsTheWait) {
    revenueWait = std::chrono::milliseconds(20);
    loadWithRevenueHeld();
    bar().requestExport();
    bar().setTable(rows(), TableKind::adGroups(), "ad-groups");
    EXPECT_FALSE(bar().waitingForRevenue());
    EXPECT_TRUE(bar().exportButton()->isEnabled());

    revenueCat->attributionGate.open();
    ASSERT_TRUE(waitFor([&] { return !model().revenue()->revenueLoading(false); }));
    runEventsFor(100);  // longer than the wait
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(bar().fileData().empty());
}

// ----- Writing the chosen file -----

// Makes a folder refuse new files, also to root (through the immutable flag where the file
// system allows it), until it goes out of scope.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) {
        fs::permissions(folder_, fs::perms(0555), fs::perm_options::replace);
        if (::geteuid() == 0) setImmutable(true);
    }
    ~ReadOnlyFolder() {
        if (immutable_) setImmutable(false);
        fs::permissions(folder_, fs::perms(0755), fs::perm_options::replace);
    }
    // Whether a new file really cannot be made there.
    bool refuses() const {
        const fs::path probe = folder_ / "probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) return true;
        ::close(fd);
        fs::remove(probe);
        return false;
    }

private:
    void setImmutable(bool on) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) immutable_ = on;
        }
        ::close(fd);
    }

    fs::path folder_;
    bool immutable_ = false;
};

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(FilterBarTest, WritesTheFileTheDialogChose) {
    makeBar(TableKind::campaigns(), "campaigns");
    bar().setTable({DrillRow{}}, TableKind::campaigns(), "campaigns");
    bar().beginExport();
    bar().saveDialog()->reject();
    QSignalSpy written(&bar(), &FilterBar::exportWritten);
    const fs::path target = dir / "export.csv";
    bar().saveTo(QString::fromStdString(target.string()));
    ASSERT_TRUE(waitFor([&] { return written.count() == 1; }));
    EXPECT_TRUE(written.front().front().toBool());
    EXPECT_EQ(contents(target), csvOf({DrillRow{}}, TableKind::campaigns()));
    EXPECT_EQ(bar().errorBox(), nullptr);
}

TEST_F(FilterBarTest, AFailedWriteSaysWhyAndKeepsTheEarlierFile) {
    makeBar(TableKind::campaigns(), "campaigns");
    bar().setTable({DrillRow{}}, TableKind::campaigns(), "campaigns");
    bar().beginExport();
    bar().saveDialog()->reject();
    const fs::path folder = dir / "locked";
    fs::create_directories(folder);
    const fs::path target = folder / "export.csv";
    std::ofstream(target) << "earlier";
    ReadOnlyFolder locked(folder);
    if (!locked.refuses()) GTEST_SKIP() << "this file system lets the test's user write anywhere";

    QSignalSpy written(&bar(), &FilterBar::exportWritten);
    bar().saveTo(QString::fromStdString(target.string()));
    ASSERT_TRUE(waitFor([&] { return written.count() == 1; }));
    EXPECT_FALSE(written.front().front().toBool());
    ASSERT_NE(bar().errorBox(), nullptr);
    EXPECT_TRUE(bar().errorBox()->isVisible());
    EXPECT_FALSE(bar().errorBox()->text().isEmpty());
    EXPECT_EQ(contents(target), "earlier");
}

}  // namespace
}  // namespace zentor::test
