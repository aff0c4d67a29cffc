#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Zentor/rank/DailyRankSheet.h"
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/RankParameters.h"
#include "ZentorCore/rank/KeywordFilter.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

ImpressionShareRow dailySheetRow(const std::string& day, std::optional<std::int64_t> rank, double low, double high,
                                 const std::string& country = "US", const std::string& term = "alpha") {
    ImpressionShareRow row;
    row.day = day;
    row.countryOrRegion = country;
    row.searchTerm = term;
    row.rank = rank;
    row.lowImpressionShare = low;
    row.highImpressionShare = high;
    return row;
}

class DailyRankSheetTest : public SessionFixture {
protected:
    DailyRankRequest request() {
        return DailyRankRequest{1,
                                "alpha",
                                {sessionStatus(1, "alpha", RankVerdict::behind(3), "US"),
                                 sessionStatus(1, "alpha", RankVerdict::behind(3), "DE")}};
    }
};

TEST_F(DailyRankSheetTest, SpinnerThenNewestDayFirstWithDashesForADayWithoutRank) {
    DailyRankSheet sheet(request(), session().daily(), session().parameters()->slot(), &mask, AppLook::calm);
    EXPECT_EQ(sheet.keywordLabel()->text(), "alpha");
    EXPECT_EQ(sheet.keywordLabel()->textFormat(), Qt::PlainText);
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.content(), DailyRankSheet::Content::loading);
    ASSERT_NE(sheet.messageLabel(), nullptr);
    EXPECT_EQ(sheet.messageLabel()->text(), "Loading daily numbers\u2026");

    service->completeDaily(
        0, {dailySheetRow("2025-06-08", 4, 0.1, 0.2), dailySheetRow("2025-06-09", std::nullopt, 0.3, 0.4),
            dailySheetRow("2025-06-10", 2, 0.4, 0.5), dailySheetRow("2025-06-10", 9, 0.1, 0.1, "DE")});
    ASSERT_TRUE(waitFor([&] { return sheet.content() == DailyRankSheet::Content::grid; }));
    const std::vector<DailyRankLine> expected{{DailyShare::dayLabel("2025-06-10"), "#2", ShareFormat::text(0.4, 0.5)},
                                              {DailyShare::dayLabel("2025-06-09"), "\u2013", "\u2013"},
                                              {DailyShare::dayLabel("2025-06-08"), "#4", ShareFormat::text(0.1, 0.2)}};
    EXPECT_EQ(sheet.lines(), expected);
    ASSERT_NE(sheet.footnoteLabel(), nullptr);
    EXPECT_EQ(sheet.footnoteLabel()->text().toStdString(),
              "Search term \u201Calpha\u201D in US. Days without a row are not listed.");
    EXPECT_EQ(service->dailyCount(), 1u) << "the sheet asks for the daily numbers once";
}

TEST_F(DailyRankSheetTest, FailedLoadSaysNoDailyNumbersWithTheError) {
    DailyRankSheet sheet(request(), session().daily(), session().parameters()->slot(), &mask, AppLook::bold);
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 1; }));
    service->failDaily(0, "No connection.");
    ASSERT_TRUE(waitFor([&] { return sheet.content() == DailyRankSheet::Content::none && sheet.errorLabel(); }));
    EXPECT_EQ(sheet.messageLabel()->text(), "No daily numbers");
    EXPECT_EQ(sheet.errorLabel()->text().toStdString(), *session().daily()->error());
}

TEST_F(DailyRankSheetTest, HideNamesMasksKeywordAndTermButNotTheCountry) {
    mask.setEnabled(true);
    DailyRankSheet sheet(request(), session().daily(), session().parameters()->slot(), &mask, AppLook::calm);
    EXPECT_EQ(sheet.keywordLabel()->text().toStdString(), mask.keyword("alpha"));
    EXPECT_NE(sheet.keywordLabel()->text(), "alpha");
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 1; }));
    service->completeDaily(0, {dailySheetRow("2025-06-10", 2, 0.4, 0.5)});
    ASSERT_TRUE(waitFor([&] { return sheet.content() == DailyRankSheet::Content::grid; }));
    EXPECT_EQ(sheet.footnoteLabel()->text().toStdString(), DailyRankText::footnote(mask.searchTerm("alpha"), "US"));
    EXPECT_EQ(sheet.footnoteLabel()->text().toStdString().find("alpha"), std::string::npos);
}

TEST_F(DailyRankSheetTest, ReturnCloses) {
    DailyRankSheet sheet(request(), session().daily(), session().parameters()->slot(), &mask, AppLook::calm);
    ASSERT_TRUE(waitFor([&] { return service->dailyCount() == 1; }));
    service->completeDaily(0, {});
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    settle();
}

}  // namespace
}  // namespace zentor::test
