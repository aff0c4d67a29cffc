/*
 * Builds RankVerdictCards on the session's keyword screen and checks that counts, on state and
 * tooltips follow both the rank result and the filter, and that clicks write back to the filter.
 * Filter contents are read straight after a click, while cards are read after settle(), once the
 * session has caught up. The last test needs no session: it resizes a single card and looks at how
 * its sentence is broken into lines.
 */
#include <QSignalSpy>

#include "Zentor/rank/RankVerdictCards.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

class VerdictCardsFixture : public SessionFixture {
protected:
    // One behind row and two leading rows, one of them in DE, so a country filter of DE visibly
    // lowers counts: leading goes from 2 to 1 and behind from 1 to 0.
    void showCardRows() {
        session().rank()->setResult(checkResult({sessionStatus(1, "shoes", RankVerdict::behind(2), "US"),
                                                 sessionStatus(2, "boots", RankVerdict::leading(), "US"),
                                                 sessionStatus(3, "socks", RankVerdict::leading(), "DE")}));
        settle();
    }
};

TEST_F(VerdictCardsFixture, DefaultKindsAreOnWhenCountedAndTheOthersOffer) {
    showCardRows();
    RankVerdictCards cards(session().keywordScreen());
    auto* behind = cards.card(VerdictKind::behind);
    auto* lowShare = cards.card(VerdictKind::lowShare);
    auto* leading = cards.card(VerdictKind::leading);
    EXPECT_EQ(behind->count(), 1);
    EXPECT_TRUE(behind->isOn());
    EXPECT_EQ(behind->toolTip(), "Click to hide Behind");
    // Selected but counted 0: drawn off, yet a click still hides it.
    EXPECT_EQ(lowShare->count(), 0);
    EXPECT_FALSE(lowShare->isOn());
    EXPECT_EQ(lowShare->toolTip(), "Click to hide Low share");
    EXPECT_EQ(leading->count(), 2);
    EXPECT_FALSE(leading->isOn());
    EXPECT_EQ(leading->toolTip(), "Click to show Leading");
    EXPECT_EQ(cards.card(VerdictKind::noData)->toolTip(), "Click to show Too few impressions");

    QSignalSpy filterChanges(session().screenState(), &KeywordScreenState::filterChanged);
    lowShare->click();
    EXPECT_EQ(filterChanges.count(), 1);
    // The starting selection is behind and lowShare, so hiding lowShare leaves behind alone.
    EXPECT_EQ(session().screenState()->filter().kinds, (std::set<VerdictKind>{VerdictKind::behind}));
    leading->click();
    settle();
    EXPECT_TRUE(leading->isOn());
    EXPECT_EQ(leading->toolTip(), "Click to hide Leading");
}

TEST_F(VerdictCardsFixture, SearchTurnsOnEveryCountedCardAndCountryLowersCounts) {
    showCardRows();
    RankVerdictCards cards(session().keywordScreen());
    KeywordFilter filter = session().screenState()->filter();
    // The letter "s" occurs in shoes, boots and socks, so the search matches all three rows.
    // Leading must then be on with its count of 2 although its kind is not selected.
    filter.search = "s";
    session().screenState()->setFilter(filter);
    settle();
    for (VerdictKind kind : allVerdictKinds()) {
        auto* card = cards.card(kind);
        EXPECT_EQ(card->isOn(), card->count() > 0) << rawValue(kind);
        EXPECT_EQ(card->toolTip(), "Searching all keywords; the cards apply again when the search is cleared");
    }
    cards.card(VerdictKind::behind)->click();
    EXPECT_EQ(session().screenState()->filter().kinds, (std::set<VerdictKind>{VerdictKind::lowShare}));
    EXPECT_EQ(session().screenState()->filter().search, "s");

    // Read the filter again before editing it: the click has just removed behind, and writing back
    // the older copy would select it once more.
    filter = session().screenState()->filter();
    filter.search.clear();
    filter.country = "DE";
    session().screenState()->setFilter(filter);
    settle();
    EXPECT_EQ(cards.card(VerdictKind::leading)->count(), 1);
    EXPECT_EQ(cards.card(VerdictKind::behind)->count(), 0);
    EXPECT_EQ(session().screenState()->filter().kinds, (std::set<VerdictKind>{VerdictKind::lowShare}));
}

TEST(VerdictCardSentence, TwoLinesAtMostEndingInAnEllipsis) {
    VerdictCard card(VerdictKind::lowShare);
    card.resize(400, 88);
    EXPECT_EQ(card.sentenceLines(), QStringList{"First, but shown in under half of searches."});

    // Narrow enough for the sentence to need three lines: the second ends the text.
    card.resize(150, 88);
    const QStringList narrow = card.sentenceLines();
    // A hard stop, because front() and back() below need a list that is not empty.
    ASSERT_EQ(narrow.size(), 2);
    EXPECT_TRUE(narrow.back().endsWith(QChar(0x2026))) << narrow.back().toStdString();
    EXPECT_TRUE(QStringLiteral("First, but shown in under half of searches.").startsWith(narrow.front()));
}

}  // namespace
}  // namespace zentor::test
