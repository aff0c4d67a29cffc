/*
 * Checks the header that carries the app's name, id and mode buttons, first by itself and then
 * inside the detail view. The mode lives in the session's screen state: a click writes it there,
 * and the buttons take their selection from it. The mask is shared in the same way, so switching
 * it on must change labels that already exist. In the last test the look chosen in a LookChoice
 * reaches the widgets through a LookRoot and decides whether the header or the tab picker is
 * visible.
 */
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/AppIconView.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/rank/RankLookHeader.h"
#include "Zentor/rank/RankLookTabPicker.h"
#include "Zentor/rank/RankModeButton.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/shell/AppDetailView.h"
#include "tests/app/look/LookGrab.h"
#include "tests/app/rank/BoldGrabOutput.h"
#include "tests/app/session/SessionFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zentor::test {
namespace {

class LookHeaderFixture : public SessionFixture {};

TEST_F(LookHeaderFixture, NameIdAndIconWithoutAModel) {
    // With null for both pointers the name falls back to "App " and the id, the same text as the
    // id label. Only the colours tell the two apart.
    RankLookHeader header(*session().screenState(), session().key().adamId, nullptr, nullptr, &mask);
    header.setLook(AppLook::bold);
    EXPECT_EQ(header.icon()->shownSymbol(), "app.dashed");
    EXPECT_EQ(header.nameLabel()->text(), "App 123456");
    EXPECT_EQ(header.idLabel()->text(), "App 123456");
    EXPECT_EQ(header.nameLabel()->textFormat(), Qt::PlainText);
    // Takes the scheme from the header's own palette, so the expected colour holds on a light or a
    // dark desktop.
    const LookTheme theme = AppLooks::theme(AppLook::bold, colorSchemeOf(header.palette()));
    EXPECT_EQ(header.idLabel()->palette().color(QPalette::WindowText), theme.text2);
    EXPECT_NE(header.nameLabel()->palette().color(QPalette::WindowText), theme.text2);

    mask.setEnabled(true);
    EXPECT_EQ(header.nameLabel()->text().toStdString(), mask.app("123456", "App 123456"));
    // Needed beside the line above, which would also pass if the mask returned its input
    // unchanged.
    EXPECT_NE(header.nameLabel()->text(), "App 123456");
    EXPECT_EQ(header.nameLabel()->palette().color(QPalette::WindowText), theme.text2);
    EXPECT_EQ(header.idLabel()->text().toStdString(), mask.appId("123456"));
    EXPECT_NE(header.idLabel()->text(), "App 123456");
}

TEST_F(LookHeaderFixture, ModeButtonsFollowAndWriteTheMode) {
    // Set before the header exists, so the first checks prove that it reads the current mode and
    // does not wait for a change signal.
    session().screenState()->setMode(DetailMode::rank);
    RankLookHeader header(*session().screenState(), session().key().adamId, nullptr, nullptr, &mask);
    EXPECT_EQ(header.rankButton()->text(), "Rank");
    EXPECT_EQ(header.rankButton()->symbol(), "chart.bar.fill");
    EXPECT_EQ(header.campaignsButton()->text(), "Campaigns");
    EXPECT_EQ(header.campaignsButton()->symbol(), "rectangle.split.3x1");
    EXPECT_TRUE(header.rankButton()->isSelectedMode());
    EXPECT_EQ(header.rankButton()->accessibleDescription(), "selected");
    EXPECT_FALSE(header.campaignsButton()->isSelectedMode());

    QSignalSpy modeChanges(session().screenState(), &KeywordScreenState::modeChanged);
    // Rank is already selected, so this click must not announce a change.
    header.rankButton()->click();
    EXPECT_EQ(modeChanges.count(), 0);
    header.campaignsButton()->click();
    EXPECT_EQ(session().screenState()->mode(), DetailMode::campaigns);
    // The mode is also stored, under its title as a string.
    EXPECT_EQ(defaults->value("detail.mode"), nlohmann::json("Campaigns"));
    EXPECT_TRUE(header.campaignsButton()->isSelectedMode());
    EXPECT_FALSE(header.rankButton()->isSelectedMode());
    // The description is emptied for the button that lost the selection, so a screen reader does
    // not hear "selected" twice.
    EXPECT_TRUE(header.rankButton()->accessibleDescription().isEmpty());

    // The selected button is a capsule in the accent; the other has no fill.
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QImage image = grabInLook(header, AppLook::bold, scheme, QSize(640, header.sizeHint().height()));
        const QColor accent = AppLooks::theme(AppLook::bold, scheme).accent;
        // Each crop covers one button's rectangle. The selected one needs more than 200 pixels
        // near the accent, while a single such pixel under the other fails the test.
        EXPECT_GT(pixelsNear(image.copy(header.campaignsButton()->geometry()), accent, 8), 200);
        EXPECT_EQ(pixelsNear(image.copy(header.rankButton()->geometry()), accent, 8), 0);
        EXPECT_TRUE(
            keepBoldGrab(image, QString::fromLatin1("header-%1").arg(scheme == ColorScheme::light ? "light" : "dark")));
    }
}

TEST_F(LookHeaderFixture, DetailViewShowsTheHeaderInBoldAndThePickerInCalm) {
    // A store of its own, so the look choice does not mix with the defaults that hold the
    // session's mode.
    auto lookDefaults = std::make_shared<ObservableDefaults>(std::make_shared<InMemoryDefaults>());
    LookChoice choice(lookDefaults);
    choice.choose(AppLook::calm);
    auto* view = new AppDetailView(&session(), nullptr, &mask, clock.clock());
    LookRoot root(&choice, view);
    auto* header = new RankLookHeader(*session().screenState(), session().key().adamId, nullptr, nullptr, &mask);
    auto* picker = new RankLookTabPicker(*session().screenState());
    view->setLookPieces(header, picker);
    root.resize(1100, 700);
    // isVisible() is true only when every ancestor is shown as well, so the root has to be shown
    // before these checks.
    root.show();
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(header->isVisible());

    choice.choose(AppLook::bold);
    EXPECT_TRUE(header->isVisible());
    EXPECT_FALSE(picker->isVisible());
    // Above both modes: the header stays while the mode changes.
    session().screenState()->setMode(DetailMode::campaigns);
    EXPECT_TRUE(header->isVisible());
    session().screenState()->setMode(DetailMode::rank);
    EXPECT_TRUE(header->isVisible());

    choice.choose(AppLook::calm);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(header->isVisible());
}

}  // namespace
}  // namespace zentor::test
