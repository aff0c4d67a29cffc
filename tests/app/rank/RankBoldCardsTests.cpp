#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include "Zentor/look/Symbols.h"
#include "Zentor/rank/BoldBehindCard.h"
#include "Zentor/rank/BoldShareBar.h"
#include "Zentor/rank/BoldSummaryCard.h"
#include "Zentor/rank/BoldVerdictChip.h"
#include "Zentor/rank/RankBoldCards.h"
#include "Zentor/rank/RatioRow.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SheetRequests.h"
#include "tests/app/look/LookGrab.h"
#include "tests/app/rank/BoldGrabOutput.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class BoldCardsFixture : public SessionFixture {
protected:
    void showBoldCardRows(std::vector<KeywordRankStatus> statuses) {
        session().rank()->setResult(checkResult(std::move(statuses)));
        settle();
    }

    std::vector<KeywordRankStatus> behindRows(int count) {
        std::vector<KeywordRankStatus> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back(sessionStatus(i, "k" + std::to_string(i), RankVerdict::behind(i + 1)));
        return rows;
    }

    void setBoldSearch(const std::string& text) {
        KeywordFilter filter = session().screenState()->filter();
        filter.search = text;
        session().screenState()->setFilter(filter);
        settle();
    }

    LookTheme boldLight() const { return AppLooks::theme(AppLook::bold, ColorScheme::light); }
};

TEST_F(BoldCardsFixture, BehindCardByCount) {
    struct Case {
        int behind;
        std::string title;
        std::string symbol;
        bool raise;
    };
    const std::vector<Case> cases = {{0, "Nothing is behind right now", "checkmark", false},
                                     {1, "1 keyword is behind another app", "arrow.down", true},
                                     {12, "12 keywords are behind another app", "arrow.down", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behind);
        auto rows = behindRows(c.behind);
        rows.push_back(sessionStatus(99, "leader", RankVerdict::leading()));
        showBoldCardRows(rows);
        RankBoldCards cards(session().keywordScreen());
        cards.setLook(AppLook::bold);
        auto* behind = cards.behindCard();
        EXPECT_EQ(behind->titleLabel()->text().toStdString(), c.title);
        EXPECT_EQ(behind->symbol(), c.symbol);
        EXPECT_EQ(behind->tone(), c.behind > 0 ? boldLight().bad : boldLight().good);
        EXPECT_EQ(!behind->raiseButton()->isHidden(), c.raise);
        EXPECT_EQ(behind->raiseButton()->toolTip(), "Open the bid raise preview for every keyword that is behind");
    }
}

TEST_F(BoldCardsFixture, RaiseTakesEveryVisibleBehindKeywordWhileTheCountFollowsTheCountry) {
    showBoldCardRows({sessionStatus(1, "a", RankVerdict::behind(2), "US"),
                      sessionStatus(2, "b", RankVerdict::behind(5), "DE"),
                      sessionStatus(3, "c", RankVerdict::lowShare(), "US")});
    KeywordFilter filter = session().screenState()->filter();
    filter.country = "US";
    session().screenState()->setFilter(filter);
    settle();
    RankBoldCards cards(session().keywordScreen());
    EXPECT_EQ(cards.behindCard()->titleLabel()->text(), "1 keyword is behind another app");
    cards.behindCard()->raiseButton()->click();
    ASSERT_TRUE(session().sheets()->raiseTargets());
    std::vector<std::int64_t> ids;
    for (const auto& status : *session().sheets()->raiseTargets()) ids.push_back(status.keywordId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2}));
}

TEST_F(BoldCardsFixture, SummaryHeaderRangeAndChips) {
    showBoldCardRows({sessionStatus(1, "shoes", RankVerdict::leading()),
                      sessionStatus(2, "boots", RankVerdict::noData()),
                      sessionStatus(3, "socks", RankVerdict::noData())});
    RankBoldCards cards(session().keywordScreen());
    auto* summary = cards.summaryCard();
    EXPECT_EQ(summary->headerLabel()->text(), "1 KEYWORD WITH ENOUGH DATA");
    EXPECT_EQ(summary->rangeLabel()->text(), "2025-06-01 to 2025-06-07");
    EXPECT_EQ(summary->headerLabel()->textFormat(), Qt::PlainText);

    // The default filter shows behind and low share: both are on though low share counts 0.
    auto* lowShare = summary->chip(VerdictKind::lowShare);
    EXPECT_EQ(lowShare->count(), 0);
    EXPECT_TRUE(lowShare->isOn());
    EXPECT_EQ(lowShare->faceOpacity(), 1.0);
    auto* noData = summary->chip(VerdictKind::noData);
    EXPECT_EQ(noData->count(), 2);
    EXPECT_FALSE(noData->isOn());
    EXPECT_EQ(noData->faceOpacity(), 0.45);
    EXPECT_EQ(noData->accessibleName(), "too few impressions");
    EXPECT_EQ(noData->toolTip(), "Click to show Too few impressions");

    QSignalSpy filterChanges(session().screenState(), &KeywordScreenState::filterChanged);
    noData->click();
    EXPECT_EQ(filterChanges.count(), 1);
    EXPECT_TRUE(session().screenState()->filter().kinds.count(VerdictKind::noData));
    EXPECT_TRUE(noData->isOn());

    // A search puts every chip at full strength; a click still flips the kind.
    setBoldSearch("s");
    for (VerdictKind kind : allVerdictKinds()) {
        EXPECT_TRUE(summary->chip(kind)->isOn()) << rawValue(kind);
        EXPECT_TRUE(summary->chip(kind)->toolTip().startsWith("Click to hide ")) << rawValue(kind);
    }
    summary->chip(VerdictKind::leading)->click();
    EXPECT_TRUE(session().screenState()->filter().kinds.count(VerdictKind::leading));

    session().rank()->setResult(std::nullopt);
    settle();
    EXPECT_EQ(summary->headerLabel()->text(), "0 KEYWORDS WITH ENOUGH DATA");
    EXPECT_TRUE(summary->rangeLabel()->isHidden());
}

TEST_F(BoldCardsFixture, ShareBarPaintsCapsulesAndGaps) {
    const LookTheme theme = boldLight();
    QImage image(202, 12, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        BoldShareBar::paint(painter, QRectF(0, 0, 202, 12), VerdictCounts{3, 0, 1, 4}, theme);
    }
    EXPECT_TRUE(colorsNear(image.pixelColor(75, 6), theme.bad.fill));
    EXPECT_TRUE(colorsNear(image.pixelColor(151, 6), Qt::white));
    EXPECT_TRUE(colorsNear(image.pixelColor(177, 6), theme.good.fill));

    image.fill(Qt::white);
    {
        QPainter painter(&image);
        BoldShareBar::paint(painter, QRectF(0, 0, 202, 12), VerdictCounts{0, 0, 0, 4}, theme);
    }
    EXPECT_TRUE(colorsNear(image.pixelColor(101, 6), theme.track));
}

// A child that records the widths it is measured at and is as tall as 100 000 / width.
class RatioProbe : public QWidget {
public:
    mutable std::vector<int> asked;
    RatioProbe() { setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        asked.push_back(width);
        return width > 0 ? 100000 / width : 0;
    }
};

TEST(BoldRatioRow, MeasuresOnTheFloorAndPlacesOnTheRealWidth) {
    QWidget host;
    auto* row = new RatioRow(1.2, 12, &host);
    auto* first = new RatioProbe;
    auto* second = new RatioProbe;
    row->addWidget(first);
    row->addWidget(second);
    EXPECT_EQ(row->count(), 2);

    EXPECT_EQ(row->sizeHint().width(), 800);
    first->asked.clear();
    second->asked.clear();
    const QSize narrow = row->measure(500);
    EXPECT_EQ(narrow.width(), 500);
    // 640 less the spacing, split 1.2 : 1 into 342.5 and 285.5.
    ASSERT_FALSE(first->asked.empty());
    EXPECT_NEAR(first->asked.back() + second->asked.back(), 628, 1);
    EXPECT_EQ(narrow.height(), 100000 / second->asked.back());
    EXPECT_EQ(row->heightForWidth(500), narrow.height());

    row->setGeometry(QRect(0, 0, 1012, 80));
    EXPECT_EQ(first->geometry(), QRect(0, 0, 545, 80));
    EXPECT_EQ(second->geometry().x(), 545 + 12);
    EXPECT_EQ(second->geometry().right(), 1011);
}

TEST_F(BoldCardsFixture, GrabsInLightAndDark) {
    showBoldCardRows({sessionStatus(1, "a", RankVerdict::behind(2)), sessionStatus(2, "b", RankVerdict::lowShare()),
                      sessionStatus(3, "c", RankVerdict::leading())});
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        RankBoldCards cards(session().keywordScreen());
        const QImage image = grabInLook(cards, AppLook::bold, scheme, QSize(1000, cards.row()->heightForWidth(1000)));
        const LookTheme theme = AppLooks::theme(AppLook::bold, scheme);
        // The behind card's tile in the bad tone and the summary card's surface.
        const QColor card = shownColor(theme.card, scheme);
        EXPECT_EQ(image.height(), cards.row()->heightForWidth(1000));
        EXPECT_GT(pixelsNear(image, blendOver(theme.bad.soft, 1.0, card), 4), 200);
        EXPECT_GT(pixelsNear(image, card, 4), 1000);
        EXPECT_TRUE(
            keepBoldGrab(image, QString::fromLatin1("cards-%1").arg(scheme == ColorScheme::light ? "light" : "dark")));
    }
}

}  // namespace
}  // namespace zentor::test
