#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "Zentor/campaigns/filters/CountryFilterButton.h"
#include "Zentor/campaigns/filters/DateRangeButton.h"
#include "Zentor/campaigns/filters/FilterBar.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/screens/AdGroupScreen.h"
#include "Zentor/campaigns/screens/CampaignListScreen.h"
#include "Zentor/campaigns/screens/CampaignScreen.h"
#include "Zentor/campaigns/screens/CampaignsView.h"
#include "Zentor/campaigns/screens/EmptyRows.h"
#include "Zentor/campaigns/screens/ScreenHeader.h"
#include "Zentor/campaigns/table/DrillTable.h"
#include "Zentor/campaigns/totals/TotalsHeader.h"
#include "Zentor/foundation/TypedDateEdit.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/shell/DetailStatusControls.h"
#include "tests/app/e2e/MainWindowE2EFixture.h"
#include "tools/ads-sim/SimAccount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <shared_mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zentor::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::days;
using std::chrono::sys_days;

using Records = std::vector<std::vector<std::string>>;

// Reads RFC 4180 text after an optional byte-order mark: records end with CR LF, fields are
// split by commas, and a quoted field may hold commas, line breaks and doubled quotes. Text
// that breaks those rules fails the test.
Records readCSV(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Records records;
    std::vector<std::string> record;
    std::string field;
    enum class State { fieldStart, bare, quoted, afterQuote } state = State::fieldStart;
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
        state = State::fieldStart;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (state == State::quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else
                state = State::afterQuote;
            continue;
        }
        if (c == ',') {
            endField();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            endField();
            records.push_back(std::move(record));
            record.clear();
        } else if (state == State::afterQuote || c == '\r' || c == '\n' || (c == '"' && state == State::bare)) {
            ADD_FAILURE() << "not RFC 4180 at byte " << i << ": " << text.substr(i, 40);
            return records;
        } else if (c == '"') {
            state = State::quoted;
        } else {
            field += c;
            state = State::bare;
        }
    }
    EXPECT_TRUE(record.empty() && field.empty() && state == State::fieldStart) << "the last record lacks its CR LF";
    return records;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

QDate pickerDate(sys_days day) {
    const std::chrono::year_month_day date{day};
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

// One row as the simulator's own records give it: the entity and its keywords' numbers
// summed over the days.
struct SimRow {
    std::int64_t id = 0;
    std::string name;
    sim::SimMetrics metrics;
    std::int64_t dailyBudgetCents = 0;  // campaigns
    std::int64_t bidCents = 0;          // keywords: their own bid or their ad group's
    std::string matchType;              // keywords: "EXACT" or "BROAD"
};

// The first difference between the rows a table shows and the simulator's rows (names and
// Apple Ads numbers, in any order), or "" when they agree.
std::string rowsDiffer(const std::vector<DrillRow>& shown, const std::vector<SimRow>& expected) {
    std::map<std::int64_t, const DrillRow*> byId;
    for (const DrillRow& row : shown) byId[row.entityId] = &row;
    if (byId.size() != shown.size() || shown.size() != expected.size()) {
        return std::to_string(shown.size()) + " rows shown, " + std::to_string(expected.size()) + " expected";
    }
    for (const SimRow& want : expected) {
        auto found = byId.find(want.id);
        if (found == byId.end()) return "row " + std::to_string(want.id) + " (" + want.name + ") is missing";
        const DrillRow& row = *found->second;
        const std::string which = "row " + std::to_string(want.id) + " ";
        if (row.name != want.name) return which + "named " + row.name + ", expected " + want.name;
        if (row.metrics.spend != *Decimal::parse(sim::centsText(want.metrics.spendCents)))
            return which + "spend " + row.metrics.spend.toString() + ", expected " +
                   sim::centsText(want.metrics.spendCents);
        if (row.metrics.impressions != want.metrics.impressions || row.metrics.taps != want.metrics.taps ||
            row.metrics.installs != want.metrics.installs) {
            return which + "counts " + std::to_string(row.metrics.impressions) + "/" +
                   std::to_string(row.metrics.taps) + "/" + std::to_string(row.metrics.installs) + ", expected " +
                   std::to_string(want.metrics.impressions) + "/" + std::to_string(want.metrics.taps) + "/" +
                   std::to_string(want.metrics.installs);
        }
    }
    return "";
}

// The header totals against the sum of the simulator's rows.
void expectTotals(const DrillTotals& totals, const sim::SimMetrics& sum) {
    EXPECT_EQ(totals.metrics.spend, *Decimal::parse(sim::centsText(sum.spendCents)));
    EXPECT_EQ(totals.metrics.impressions, sum.impressions);
    EXPECT_EQ(totals.metrics.taps, sum.taps);
    EXPECT_EQ(totals.metrics.installs, sum.installs);
}

sim::SimMetrics sumOf(const std::vector<SimRow>& rows) {
    sim::SimMetrics sum;
    for (const SimRow& row : rows) sum += row.metrics;
    return sum;
}

// One exported record by column name, with the simulator's row of the table row it stands for.
struct ExportedRow {
    std::map<std::string, std::string> cells;
    const SimRow* sim = nullptr;
};

// The records after the header, paired in order with the rows the table shows.
std::vector<ExportedRow> exportedRows(const Records& records, const std::vector<DrillRow>& shown,
                                      const std::vector<SimRow>& simRows) {
    std::vector<ExportedRow> rows;
    if (records.size() != shown.size() + 1) {
        ADD_FAILURE() << records.size() << " records for " << shown.size() << " rows and the header";
        return rows;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::vector<std::string>& record = records[i + 1];
        auto sim = std::find_if(simRows.begin(), simRows.end(),
                                [&](const SimRow& row) { return row.id == shown[i].entityId; });
        if (record.size() != records.front().size() || sim == simRows.end()) {
            ADD_FAILURE() << "record " << i + 1 << " does not fit the header or stands for no expected row";
            return {};
        }
        ExportedRow row{{}, &*sim};
        for (std::size_t c = 0; c < record.size(); ++c) row.cells[records.front()[c]] = record[c];
        rows.push_back(std::move(row));
    }
    return rows;
}

// The campaign screens in the main window against the simulator, on the day after its last
// active day (at noon, so that the user's calendar has that date in any nearby time zone).
class CampaignScreensE2ETest : public MainWindowE2ETest {
protected:
    static void SetUpTestSuite() { curlGlobalInit(); }

    CampaignScreensE2ETest() : MainWindowE2ETest("Campaigns", e2e::checkDay + std::chrono::hours(12)) {}

    // "Last 7 days", the range every new model starts with: the week up to yesterday.
    static DayRange lastSevenDays() { return DayRange(e2e::lastDay - days{6}, e2e::lastDay); }

    // Opens the window on the simulator's first app and waits for its campaign list.
    void openCampaignList() {
        openWindow();
        session = &selectApp();
        ASSERT_EQ(session->screenState()->mode(), DetailMode::campaigns);
        ASSERT_TRUE(waitFor([&] { return table<CampaignListScreen>() != nullptr; }, 30000))
            << campaigns().tree()->status()->error().value_or("no list");
        ASSERT_TRUE(campaigns().tree()->result());
        EXPECT_EQ(campaigns().tree()->result()->range, lastSevenDays());
    }

    CampaignsModel& campaigns() { return *session->campaigns(); }
    CampaignsView* campaignsView() { return detail().findChild<CampaignsView*>(); }

    // The screen the campaigns area shows, when it is a `Screen`.
    template <typename Screen>
    Screen* screen() {
        CampaignsView* view = campaignsView();
        return view ? qobject_cast<Screen*>(view->content()) : nullptr;
    }
    // That screen's table, once it is on screen.
    template <typename Screen>
    DrillTable* table() {
        Screen* shown = screen<Screen>();
        auto* drill = shown ? qobject_cast<DrillTable*>(shown->content()) : nullptr;
        return drill && drill->isVisible() ? drill : nullptr;
    }

    // Waits until the `Screen`'s table shows exactly the simulator's rows, then says where
    // they still differ ("" when they agree).
    template <typename Screen>
    std::string waitForRows(const std::vector<SimRow>& expected) {
        waitFor(
            [&] {
                DrillTable* shown = table<Screen>();
                return shown && rowsDiffer(shown->rows().inOrder(), expected).empty();
            },
            30000);
        DrillTable* shown = table<Screen>();
        return shown ? rowsDiffer(shown->rows().inOrder(), expected) : "no table";
    }

    // Opens a row as a double click on its name does.
    static void openRow(DrillTable* shown, std::int64_t entityId) {
        ASSERT_NE(shown, nullptr) << "no table to open a row of";
        const OrderedDrillRows& rows = shown->rows();
        auto found =
            std::find_if(rows.begin(), rows.end(), [&](const DrillRow& row) { return row.entityId == entityId; });
        ASSERT_NE(found, rows.end()) << "row " << entityId << " is not shown";
        QTableView* view = shown->view();
        const QModelIndex index = view->model()->index(static_cast<int>(found - rows.begin()), 0);
        view->scrollTo(index);
        const QPoint where = view->visualRect(index).center();
        // The press and release of the first click, then the second click as the double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, where);
    }

    // ----- What the simulator holds -----

    // The app's running campaigns (the list's default status filter), optionally only those
    // targeting `country`.
    std::vector<SimRow> runningCampaigns(const DayRange& range, const std::optional<std::string>& country = {}) {
        std::shared_lock lock(sim.server->dataMutex());
        const sim::SimAccount& account = sim.server->account();
        std::vector<SimRow> rows;
        for (const sim::SimCampaign& campaign : account.campaigns) {
            if (campaign.adamId != sim.app().adamId || campaign.deleted || campaign.status != "ENABLED") continue;
            if (country &&
                std::find(campaign.countries.begin(), campaign.countries.end(), *country) == campaign.countries.end())
                continue;
            SimRow row;
            row.id = campaign.id;
            row.name = campaign.name;
            row.dailyBudgetCents = campaign.dailyBudgetCents;
            for (std::size_t index : account.keywordsOfCampaign(campaign.id))
                row.metrics += keywordNumbers(account, account.keywords[index], range);
            rows.push_back(row);
        }
        return rows;
    }

    // A running campaign's running ad groups.
    std::vector<SimRow> runningAdGroups(std::int64_t campaignId, const DayRange& range) {
        std::shared_lock lock(sim.server->dataMutex());
        const sim::SimAccount& account = sim.server->account();
        std::vector<SimRow> rows;
        for (std::size_t groupIndex : account.adGroupsOfCampaign(campaignId)) {
            const sim::SimAdGroup& group = account.adGroups[groupIndex];
            if (group.deleted || group.status != "ENABLED") continue;
            SimRow row;
            row.id = group.id;
            row.name = group.name;
            for (std::size_t index : account.keywordsOfCampaign(campaignId)) {
                const sim::SimKeyword& keyword = account.keywords[index];
                if (keyword.adGroupId == group.id) row.metrics += keywordNumbers(account, keyword, range);
            }
            rows.push_back(row);
        }
        return rows;
    }

    // A running ad group's running keywords.
    std::vector<SimRow> runningKeywords(std::int64_t campaignId, std::int64_t adGroupId, const DayRange& range) {
        std::shared_lock lock(sim.server->dataMutex());
        const sim::SimAccount& account = sim.server->account();
        const sim::SimAdGroup* group = account.adGroup(adGroupId);
        std::vector<SimRow> rows;
        for (std::size_t index : account.keywordsOfCampaign(campaignId)) {
            const sim::SimKeyword& keyword = account.keywords[index];
            if (keyword.adGroupId != adGroupId || keyword.deleted || keyword.status != "ENABLED") continue;
            SimRow row;
            row.id = keyword.id;
            row.name = keyword.text;
            row.metrics = keywordNumbers(account, keyword, range);
            row.bidCents = keyword.bidCents.value_or(group ? group->defaultBidCents : 0);
            row.matchType = keyword.matchType;
            rows.push_back(row);
        }
        return rows;
    }

    static sim::SimMetrics keywordNumbers(const sim::SimAccount& account, const sim::SimKeyword& keyword,
                                          const DayRange& range) {
        return account.keywordMetrics(keyword, std::chrono::floor<days>(range.start),
                                      std::chrono::floor<days>(range.end));
    }

    // The first country of the app that at least `atLeast` running campaigns target, but not
    // every one.
    std::optional<std::string> narrowingCountry(const DayRange& range, std::size_t atLeast) {
        std::vector<std::string> countries;
        {
            std::shared_lock lock(sim.server->dataMutex());
            countries = sim.server->account().countriesOfApp(sim.app().adamId);
        }
        const std::size_t all = runningCampaigns(range).size();
        for (const std::string& code : countries) {
            const std::size_t targeting = runningCampaigns(range, code).size();
            if (targeting >= atLeast && targeting < all) return code;
        }
        return std::nullopt;
    }

    std::string currency() {
        std::shared_lock lock(sim.server->dataMutex());
        return sim.server->account().currencyOf(sim.org());
    }

    // ----- Filters and export as the filter bar offers them -----

    // Ticks one country in the country filter's popover.
    static void chooseCountry(FilterBar& bar, const std::string& code) {
        CountryFilterButton* button = bar.countryButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        ASSERT_TRUE(button->popover() && button->popover()->isVisible());
        QCheckBox* box = nullptr;
        for (QCheckBox* each : button->countryBoxes())
            if (each->property("countryCode").toString().toStdString() == code) box = each;
        ASSERT_NE(box, nullptr) << code << " is not offered";
        box->click();
        button->popover()->close();
    }

    // Picks the days through "Custom range…".
    static void chooseRange(FilterBar& bar, sys_days from, sys_days to) {
        DateRangeButton* button = bar.dateButton();
        button->openCustom();
        ASSERT_TRUE(button->customPopover() && button->customPopover()->isVisible());
        button->fromEdit()->setDate(pickerDate(from));
        button->toEdit()->setDate(pickerDate(to));
        button->applyButton()->click();
    }

    // "Export CSV", then `target` chosen in the save dialog; the records of the written file.
    static Records exportCSV(FilterBar& bar, const fs::path& target) {
        SignalLog written(&bar, &FilterBar::exportWritten);
        EXPECT_TRUE(bar.exportButton()->isEnabled());
        bar.exportButton()->click();
        QFileDialog* dialog = bar.saveDialog();
        if (!dialog || !dialog->isVisible()) {
            ADD_FAILURE() << "no save dialog";
            return {};
        }
        dialog->selectFile(QString::fromStdString(target.string()));
        // As the dialog's Save button does.
        static_cast<QDialog*>(dialog)->accept();
        if (!waitFor([&] { return written.count() > 0; })) {
            ADD_FAILURE() << "nothing was written";
            return {};
        }
        EXPECT_TRUE(written.at(0).front().toBool());
        return readCSV(contents(target));
    }

    AppSession* session = nullptr;
};

TEST_F(CampaignScreensE2ETest, TheListShowsTheSimulatorsCampaignsAndOpensACampaignAndAnAdGroup) {
    ASSERT_NO_FATAL_FAILURE(openCampaignList());
    const DayRange week = lastSevenDays();

    // The list: the running campaigns with their numbers, and their totals above them.
    const std::vector<SimRow> listed = runningCampaigns(week);
    ASSERT_GE(listed.size(), 2u);
    EXPECT_EQ(waitForRows<CampaignListScreen>(listed), "");
    CampaignListScreen* list = screen<CampaignListScreen>();
    ASSERT_NE(list, nullptr);
    const DrillTotals& totals = list->totalsHeader()->input().totals;
    expectTotals(totals, sumOf(listed));
    EXPECT_EQ(totals.metrics.currency, currency());
    EXPECT_EQ(totals.total, static_cast<std::int64_t>(listed.size()));
    EXPECT_EQ(totals.running, static_cast<std::int64_t>(listed.size()));
    EXPECT_FALSE(list->totalsHeader()->input().filteredCaption);
    ASSERT_GT(sumOf(listed).spendCents, 0) << "the week has activity to compare";

    // A campaign with a running ad group that has running keywords.
    std::optional<SimRow> campaign, adGroup;
    for (const SimRow& each : listed) {
        for (const SimRow& group : runningAdGroups(each.id, week)) {
            if (!campaign && runningKeywords(each.id, group.id, week).size() >= 2) {
                campaign = each;
                adGroup = group;
            }
        }
    }
    ASSERT_TRUE(campaign && adGroup);

    // Opening it from the list shows its ad groups under its own totals.
    ASSERT_NO_FATAL_FAILURE(openRow(table<CampaignListScreen>(), campaign->id));
    EXPECT_EQ(waitForRows<CampaignScreen>(runningAdGroups(campaign->id, week)), "");
    CampaignScreen* campaignScreen = screen<CampaignScreen>();
    ASSERT_NE(campaignScreen, nullptr);
    EXPECT_EQ(campaignScreen->campaignId(), campaign->id);
    EXPECT_EQ(campaignScreen->header()->input().node, campaign->name);
    expectTotals(campaignScreen->header()->input().totals, campaign->metrics);

    // Opening the ad group shows its keywords.
    ASSERT_NO_FATAL_FAILURE(openRow(table<CampaignScreen>(), adGroup->id));
    const std::vector<SimRow> keywords = runningKeywords(campaign->id, adGroup->id, week);
    EXPECT_EQ(waitForRows<AdGroupScreen>(keywords), "");
    AdGroupScreen* adGroupScreen = screen<AdGroupScreen>();
    ASSERT_NE(adGroupScreen, nullptr);
    EXPECT_EQ(adGroupScreen->header()->input().node, adGroup->name);
    expectTotals(adGroupScreen->header()->input().totals, adGroup->metrics);

    // Exported, the keywords keep their match types and bids (the ad group's where a keyword
    // has none) beside their numbers.
    const Records keywordFile = exportCSV(*adGroupScreen->filterBar(), home.path() / "keywords.csv");
    ASSERT_NE(table<AdGroupScreen>(), nullptr);
    const std::vector<ExportedRow> keywordRows =
        exportedRows(keywordFile, table<AdGroupScreen>()->rows().inOrder(), keywords);
    ASSERT_EQ(keywordRows.size(), keywords.size());
    for (const ExportedRow& row : keywordRows) {
        SCOPED_TRACE(row.sim->name);
        EXPECT_EQ(row.cells.at("Name"), row.sim->name);
        EXPECT_EQ(row.cells.at("Status"), "Enabled");
        EXPECT_EQ(row.cells.at("Match type"), row.sim->matchType == "EXACT" ? "Exact" : "Broad");
        EXPECT_EQ(row.cells.at("Bid"), sim::centsText(row.sim->bidCents));
        EXPECT_EQ(row.cells.at("Spend"), sim::centsText(row.sim->metrics.spendCents));
        EXPECT_EQ(row.cells.at("Installs"), std::to_string(row.sim->metrics.installs));
    }

    // The window's keys walk the path: Escape and Ctrl+[ back to the list, Ctrl+] forward.
    QApplication::setActiveWindow(window.get());
    auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), static_cast<Qt::Key>(key), modifiers);
    };
    press(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(waitForRows<CampaignScreen>(runningAdGroups(campaign->id, week)), "");
    press(Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(waitForRows<CampaignListScreen>(listed), "");
    press(Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(waitForRows<CampaignScreen>(runningAdGroups(campaign->id, week)), "");
}

// Typing into the search field, one key at a time as a user does, while a campaign's keywords
// come up: each keystroke renders the screen again, the table giving way to the empty state
// and coming back, while the rank check and the keywords' loading run on the workers.
TEST_F(CampaignScreensE2ETest, SearchKeystrokesOnACampaignsKeywordsNarrowAndRestoreTheRows) {
    ASSERT_NO_FATAL_FAILURE(openCampaignList());
    const DayRange week = lastSevenDays();

    // A running campaign, its running keywords (the keyword table's rows) and one of them.
    std::optional<SimRow> campaign;
    std::vector<SimRow> keywords;
    for (const SimRow& each : runningCampaigns(week)) {
        std::vector<SimRow> found;
        for (const SimRow& group : runningAdGroups(each.id, week)) {
            for (const SimRow& keyword : runningKeywords(each.id, group.id, week)) found.push_back(keyword);
        }
        if (!campaign && found.size() >= 2) {
            campaign = each;
            keywords = std::move(found);
        }
    }
    ASSERT_TRUE(campaign) << "a running campaign has two running keywords";
    const std::string sought = keywords.front().name;

    ASSERT_NO_FATAL_FAILURE(openRow(table<CampaignListScreen>(), campaign->id));
    EXPECT_EQ(waitForRows<CampaignScreen>(runningAdGroups(campaign->id, week)), "");
    CampaignScreen* campaignScreen = screen<CampaignScreen>();
    ASSERT_NE(campaignScreen, nullptr);

    // The keywords, and the typing starts at once, before their rank facts are in.
    campaignScreen->segmentButton(CampaignsNavigation::Segment::keywords)->click();
    QLineEdit* field = detail().searchField();
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::OtherFocusReason);
    auto type = [&](const QString& text) {
        for (const QChar key : text) {
            QTest::keyClicks(field, QString(key));
            QCoreApplication::processEvents();
        }
    };
    auto erase = [&](qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            QTest::keyClick(field, Qt::Key_Backspace);
            QCoreApplication::processEvents();
        }
    };
    auto showsSought = [&] {
        DrillTable* shown = table<CampaignScreen>();
        if (!shown) return false;
        return std::any_of(shown->rows().begin(), shown->rows().end(),
                           [&](const DrillRow& row) { return row.entityId == keywords.front().id; });
    };

    type(QString::fromStdString(sought));
    EXPECT_EQ(session->screenState()->campaignSearch(), sought);
    EXPECT_TRUE(waitFor(showsSought, 30000)) << "the keyword typed in full is found";

    // A tail nothing is named with empties the table; taking it back brings the rows back.
    const QString tail = QStringLiteral("qxzjqv");
    type(tail);
    EXPECT_TRUE(
        waitFor([&] { return qobject_cast<EmptyRows*>(screen<CampaignScreen>()->content()) != nullptr; }, 30000))
        << "no keyword matches " << session->screenState()->campaignSearch();
    erase(tail.size());
    EXPECT_TRUE(waitFor(showsSought, 30000)) << "the keyword is found again";

    // An empty search shows every keyword again.
    erase(field->text().size());
    EXPECT_EQ(session->screenState()->campaignSearch(), "");
    EXPECT_EQ(waitForRows<CampaignScreen>(keywords), "");
}

TEST_F(CampaignScreensE2ETest, CountryAndRangeFiltersShowTheSimulatorsNumbersForThem) {
    ASSERT_NO_FATAL_FAILURE(openCampaignList());
    const DayRange week = lastSevenDays();

    // A country that some running campaigns target and others do not.
    const std::optional<std::string> country = narrowingCountry(week, 1);
    ASSERT_TRUE(country) << "the simulator's campaigns target different countries";

    FilterBar* bar = screen<CampaignListScreen>()->filterBar();
    ASSERT_NO_FATAL_FAILURE(chooseCountry(*bar, *country));
    const std::vector<SimRow> inCountry = runningCampaigns(week, country);
    EXPECT_EQ(waitForRows<CampaignListScreen>(inCountry), "");
    expectTotals(screen<CampaignListScreen>()->totalsHeader()->input().totals, sumOf(inCountry));
    EXPECT_TRUE(screen<CampaignListScreen>()->totalsHeader()->input().filteredCaption);

    // Other days, chosen in the range popover, are loaded from the simulator; the country
    // filter stays.
    const sys_days from = sim.account().firstDay + days{3};
    const sys_days to = sim.account().firstDay + days{16};
    const DayRange other(from, to);
    ASSERT_NO_FATAL_FAILURE(chooseRange(*screen<CampaignListScreen>()->filterBar(), from, to));
    ASSERT_TRUE(waitFor(
        [&] {
            return campaigns().tree()->result() && campaigns().tree()->result()->range == other &&
                   !campaigns().tree()->status()->loading();
        },
        30000))
        << campaigns().tree()->status()->error().value_or("the range did not load");
    const std::vector<SimRow> otherDays = runningCampaigns(other, country);
    EXPECT_NE(sumOf(otherDays).spendCents, sumOf(inCountry).spendCents) << "the ranges differ in spend";
    EXPECT_EQ(waitForRows<CampaignListScreen>(otherDays), "");
    expectTotals(screen<CampaignListScreen>()->totalsHeader()->input().totals, sumOf(otherDays));

    // "Reset filters" brings back every running campaign of those days.
    QToolButton* reset = screen<CampaignListScreen>()->filterBar()->resetButton();
    ASSERT_TRUE(reset->isVisible());
    reset->click();
    const std::vector<SimRow> everyCountry = runningCampaigns(other);
    EXPECT_EQ(waitForRows<CampaignListScreen>(everyCountry), "");
    expectTotals(screen<CampaignListScreen>()->totalsHeader()->input().totals, sumOf(everyCountry));
    EXPECT_FALSE(screen<CampaignListScreen>()->totalsHeader()->input().filteredCaption);
}

TEST_F(CampaignScreensE2ETest, ExportWritesTheRowsShownAndDefusesAFormulaName) {
    ASSERT_NO_FATAL_FAILURE(openCampaignList());
    const DayRange week = lastSevenDays();

    // Only some campaigns show: those of one country.
    const std::optional<std::string> country = narrowingCountry(week, 2);
    ASSERT_TRUE(country) << "some country is targeted by two running campaigns but not by all";
    ASSERT_NO_FATAL_FAILURE(chooseCountry(*screen<CampaignListScreen>()->filterBar(), *country));
    const std::vector<SimRow> shownRows = runningCampaigns(week, country);
    ASSERT_EQ(waitForRows<CampaignListScreen>(shownRows), "");

    const Records exported = exportCSV(*screen<CampaignListScreen>()->filterBar(), home.path() / "campaigns.csv");
    FilterBar& bar = *screen<CampaignListScreen>()->filterBar();
    EXPECT_NE(bar.fileName().find("-campaigns-" + week.startString() + "_" + week.endString() + ".csv"),
              std::string::npos)
        << bar.fileName();
    ASSERT_FALSE(exported.empty());
    const std::vector<std::string> header{
        "Name",     "Status",      "Daily budget", "Countries", "Spend",     "Impressions",     "Taps",   "TTR (%)",
        "Installs", "Avg CPT",     "CPI",          "Trials",    "Purchases", "Revenue",         "Profit", "ROAS",
        "Proceeds", "Apple & tax", "Net profit",   "Net ROAS",  "Currency",  "Revenue currency"};
    ASSERT_EQ(exported.front(), header);

    // One record per row shown, in the table's order, holding the simulator's values.
    const std::vector<DrillRow> tableRows = table<CampaignListScreen>()->rows().inOrder();
    const std::vector<ExportedRow> rows = exportedRows(exported, tableRows, shownRows);
    ASSERT_EQ(rows.size(), shownRows.size());
    for (const ExportedRow& row : rows) {
        SCOPED_TRACE(row.sim->name);
        EXPECT_EQ(row.cells.at("Name"), row.sim->name);
        EXPECT_EQ(row.cells.at("Status"), "Running");
        EXPECT_EQ(row.cells.at("Daily budget"), sim::centsText(row.sim->dailyBudgetCents));
        EXPECT_EQ(row.cells.at("Spend"), sim::centsText(row.sim->metrics.spendCents));
        EXPECT_EQ(row.cells.at("Impressions"), std::to_string(row.sim->metrics.impressions));
        EXPECT_EQ(row.cells.at("Taps"), std::to_string(row.sim->metrics.taps));
        EXPECT_EQ(row.cells.at("Installs"), std::to_string(row.sim->metrics.installs));
        EXPECT_EQ(row.cells.at("Currency"), currency());
        EXPECT_EQ(row.cells.at("Revenue"), "") << "RevenueCat is not connected";
    }

    // A campaign renamed in the account to a spreadsheet formula comes back, after a reload,
    // with an apostrophe in front of its name and nothing else changed.
    const std::int64_t renamed = tableRows.front().entityId;
    const std::string formula = "=HYPERLINK(\"http://example.com/x\",\"Open, now\")";
    {
        std::unique_lock lock(sim.server->dataMutex());
        sim.server->account().campaign(renamed)->name = formula;
    }
    // The refresh starts nothing while the first load still brings children.
    ASSERT_TRUE(waitFor([&] { return !campaigns().tree()->status()->loading(); }, 30000));
    detail().refreshNow();
    ASSERT_TRUE(waitFor(
        [&] {
            DrillTable* shown = table<CampaignListScreen>();
            if (!shown) return false;
            const OrderedDrillRows& rows = shown->rows();
            return std::any_of(rows.begin(), rows.end(),
                               [&](const DrillRow& row) { return row.entityId == renamed && row.name == formula; });
        },
        30000))
        << "the reload shows the new name";

    const Records again = exportCSV(*screen<CampaignListScreen>()->filterBar(), home.path() / "renamed.csv");
    Records expected = exported;
    expected[1].front() = "'" + formula;  // the first record is the renamed first row
    ASSERT_EQ(again.size(), expected.size());
    EXPECT_EQ(again.front(), header);
    // The order of rows with equal numbers may follow the names; the records may not change.
    std::sort(expected.begin() + 1, expected.end());
    Records sortedAgain = again;
    std::sort(sortedAgain.begin() + 1, sortedAgain.end());
    EXPECT_EQ(sortedAgain, expected);
}

TEST_F(CampaignScreensE2ETest, CtrlRShowsTheCampaignsLoadInTheStatusItemAndStartsItOnce) {
    ASSERT_NO_FATAL_FAILURE(openCampaignList());
    ASSERT_TRUE(waitFor([&] { return !campaigns().tree()->status()->loading(); }, 30000));
    UpdatedStatus& status = *detail().statusControls()->status();
    const QString week =
        QString::fromStdString("Data: " + lastSevenDays().startString() + " to " + lastSevenDays().endString());
    EXPECT_EQ(status.statusLabel()->text(), QStringLiteral("Updated just now"));

    const std::uint64_t generation = campaigns().tree()->generation();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    auto pressCtrlR = [&] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_R, Qt::ControlModifier);
    };
    pressCtrlR();
    ASSERT_TRUE(campaigns().tree()->status()->loading()) << "Ctrl+R reads the campaigns again";
    EXPECT_EQ(status.statusLabel()->text(), QStringLiteral("Updating…"));
    EXPECT_FALSE(status.refreshButton()->isEnabled());
    const std::uint64_t started = campaigns().tree()->generation();
    EXPECT_GT(started, generation);
    // Pressed again while it loads: the load goes on rather than starting over.
    for (int i = 0; i < 5; ++i) pressCtrlR();
    EXPECT_EQ(campaigns().tree()->generation(), started);

    ASSERT_TRUE(waitFor([&] { return !campaigns().tree()->status()->loading(); }, 30000))
        << campaigns().tree()->status()->error().value_or("");
    EXPECT_FALSE(campaigns().tree()->status()->error()) << *campaigns().tree()->status()->error();
    EXPECT_EQ(campaigns().tree()->generation(), started);
    ASSERT_TRUE(waitFor([&] { return campaigns().range()->refreshNote().has_value(); }, 30000));
    EXPECT_EQ(status.statusLabel()->text(), QStringLiteral("Refreshed · no changes"));
    // The note goes after its few seconds; the age and the days stay.
    ASSERT_TRUE(waitFor([&] { return status.statusLabel()->text() == QStringLiteral("Updated just now"); }, 15000))
        << status.statusLabel()->text().toStdString();
    EXPECT_TRUE(status.refreshButton()->isEnabled());
    bool rangeShown = false;
    for (QWidget* part : status.findChildren<QWidget*>()) rangeShown = rangeShown || part->toolTip().contains(week);
    EXPECT_TRUE(rangeShown) << "the item's help names the days of the data";
}

}  // namespace
}  // namespace zentor::test
