#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include "Zentor/look/Symbols.h"
#include "Zentor/onboarding/OnboardingView.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "ZentorCore/api/SafeKeychain.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// The sheet as a first launch opens it over the main window at its minimum size.
class OnboardingLayoutTest : public ShellTest {
protected:
    ~OnboardingLayoutTest() override { window.reset(); }

    OnboardingView& openSheet() {
        services.setAccounts({{11, std::string("Acme Ads")}});
        makeModel();
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
        window->resize(window->minimumSize());
        window->show();
        EXPECT_TRUE(waitFor([&] { return sheet() != nullptr && sheet()->isVisible(); }));
        return *sheet();
    }

    OnboardingView* sheet() { return window->rootView()->onboarding(); }

    // Lets the layouts take in a change, then draws the sheet as the user would see it.
    void settle() {
        runEventsFor(20);
        EXPECT_FALSE(sheet()->grab().isNull());
    }

    void fillInIds() {
        sheet()->clientIdField()->setText(QStringLiteral("SEARCHADS.c"));
        sheet()->teamIdField()->setText(QStringLiteral("SEARCHADS.t"));
        sheet()->keyIdField()->setText(QStringLiteral("K1"));
    }

    // The whole text fits the label's rectangle when laid out with `flags`.
    static ::testing::AssertionResult fits(const QLabel& label, int flags) {
        const QRect area = label.contentsRect();
        const QRect needed = label.fontMetrics().boundingRect(area, flags, label.text());
        if (area.contains(needed)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << '"' << label.text().toStdString() << "\" needs " << needed.width() << "x" << needed.height()
               << ", has " << area.width() << "x" << area.height();
    }

    // What hovering the label shows.
    static QString hoverText(LineLimitedLabel& label) {
        QHelpEvent hover(QEvent::ToolTip, label.rect().center(), label.mapToGlobal(label.rect().center()));
        QApplication::sendEvent(&label, &hover);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(OnboardingLayoutTest, KeyStatusShowsWholeAndOnlyALongFileNameLosesItsMiddle) {
    OnboardingView& view = openSheet();
    OnboardingModel& state = *view.state();
    LineLimitedLabel& status = *view.keyStatusLabel();

    struct Case {
        const char* what;
        std::function<void()> act;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"nothing yet", [] {}, OnboardingModel::noKeyStatus},
        {"not a key", [&] { state.pasteKey(std::string("not a key")); }, OnboardingModel::invalidKeyStatus},
        {"empty clipboard", [&] { state.pasteKey(std::nullopt); }, OnboardingModel::emptyClipboardStatus},
        {"pasted", [&] { state.pasteKey(validKey()); },
         std::string(OnboardingModel::pastedSource) + " (EC P-256 key loaded)"},
        {"from the folder", [&] { state.useKey(validKey(), OnboardingModel::configKeySource); },
         std::string(OnboardingModel::configKeySource) + " (EC P-256 key loaded)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        settle();
        ASSERT_EQ(status.text().toStdString(), c.expected);
        EXPECT_TRUE(status.isVisible());
        EXPECT_TRUE(fits(status, Qt::AlignLeft | Qt::AlignVCenter));
        EXPECT_FALSE(status.elided());
        EXPECT_EQ(hoverText(status), QString()) << "no tooltip repeats a text shown whole";
    }

    const std::string longName = "AuthKey_" + std::string(90, 'A') + ".pem";
    state.useKey(validKey(), longName);
    settle();
    EXPECT_TRUE(status.elided());
    EXPECT_LT(status.height(), 2 * status.fontMetrics().lineSpacing()) << "still one line";
    EXPECT_EQ(hoverText(status).toStdString(), longName + " (EC P-256 key loaded)");
}

TEST_F(OnboardingLayoutTest, TestResultsShowWholeWithinTheirLinesOrAsTooltip) {
    OnboardingView& view = openSheet();
    LineLimitedLabel& result = *view.testStatusLabel();
    fillInIds();
    view.state()->pasteKey(validKey());

    std::string message;
    services.setACLAnswer([&] { return apiError(401, message); });
    const auto runTest = [&] {
        view.testButton()->click();
        EXPECT_TRUE(waitFor([&] { return view.state()->test().kind == OnboardingModel::Test::Kind::failed; }));
        settle();
    };

    message = "invalid_client: the client secret was signed with another key";
    runTest();
    EXPECT_TRUE(result.isVisible());
    EXPECT_EQ(result.maxLines(), 3);
    EXPECT_TRUE(fits(result, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    EXPECT_FALSE(result.elided());

    message =
        "invalid_client: the client secret was signed with a key that does not belong to this API user, or the "
        "public key was replaced in Apple Ads after the client secret was made; upload the public key again, "
        "wait a few minutes and test once more";
    runTest();
    const QString whole = result.text();
    ASSERT_TRUE(whole.contains(QStringLiteral("test once more")));
    EXPECT_TRUE(result.elided());
    EXPECT_LT(result.height(), 4 * result.fontMetrics().lineSpacing()) << "at most three lines";
    EXPECT_EQ(hoverText(result), whole);

    services.setAccounts({{11, std::string("Acme Ads")}});
    view.testButton()->click();
    ASSERT_TRUE(waitFor([&] { return view.state()->test().kind == OnboardingModel::Test::Kind::ok; }));
    settle();
    EXPECT_EQ(result.maxLines(), 2);
    EXPECT_EQ(result.text(), QStringLiteral("Connected. 1 ad account: Acme Ads"));
    EXPECT_TRUE(fits(result, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
}

TEST_F(OnboardingLayoutTest, AFailedSaveShowsItsWholeSentenceAndKeepsSaveEnabled) {
    OnboardingView& view = openSheet();
    LineLimitedLabel& result = *view.testStatusLabel();
    fillInIds();
    view.state()->pasteKey(validKey());
    view.testButton()->click();
    ASSERT_TRUE(waitFor([&] { return view.state()->test().kind == OnboardingModel::Test::Kind::ok; }));
    store->setBeforeSave([] { throw KeychainLockedError(KeychainStatus::notAvailable); });
    view.saveButton()->click();
    ASSERT_TRUE(waitFor([&] { return view.state()->saveFailure().has_value(); }));
    settle();
    EXPECT_EQ(result.text().toStdString(), KeychainLockedError::noServiceMessage());
    EXPECT_TRUE(result.isVisible());
    EXPECT_FALSE(result.elided()) << "the whole sentence shows";
    EXPECT_TRUE(fits(result, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    EXPECT_NE(result.palette().color(QPalette::WindowText), view.palette().color(QPalette::WindowText));
    EXPECT_TRUE(view.saveButton()->isEnabled()) << "the user can try again";
}

TEST_F(OnboardingLayoutTest, PublicKeyBoxShowsAllFourLines) {
    OnboardingView& view = openSheet();
    view.state()->setMode(OnboardingModel::Mode::create);
    ASSERT_TRUE(view.state()->generated().has_value());
    settle();

    const QLabel& box = *view.publicKeyBox();
    EXPECT_TRUE(box.isVisible());
    const QStringList lines = box.text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.front(), QStringLiteral("-----BEGIN PUBLIC KEY-----"));
    EXPECT_EQ(lines.back(), QStringLiteral("-----END PUBLIC KEY-----"));
    EXPECT_TRUE(fits(box, Qt::AlignLeft | Qt::AlignTop));
}

// The symbol beside the test result is drawn in the text's tone: the good one for
// "Connected.", the bad one for a failure; never the theme icon's own black.
TEST_F(OnboardingLayoutTest, TheTestResultSymbolTakesTheResultsTone) {
    OnboardingView& view = openSheet();
    fillInIds();
    view.state()->pasteKey(validKey());
    const LookTheme theme = AppLooks::theme(AppLook::calm, colorSchemeOf(view.palette()));
    struct Case {
        const char* symbol;
        OnboardingModel::Test::Kind kind;
        QColor tone;
    };
    const std::vector<Case> cases{{"xmark.octagon.fill", OnboardingModel::Test::Kind::failed, theme.bad.text},
                                  {"checkmark.circle.fill", OnboardingModel::Test::Kind::ok, theme.good.text}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        if (c.kind == OnboardingModel::Test::Kind::failed) {
            services.setACLAnswer([] { return apiError(401, "invalid_client"); });
        } else {
            services.setAccounts({{11, std::string("Acme Ads")}});
        }
        view.testButton()->click();
        ASSERT_TRUE(waitFor([&] { return view.state()->test().kind == c.kind; }));
        settle();
        QLabel* icon = nullptr;
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->isVisible() && label->property(Symbols::property).toString() == QLatin1String(c.symbol))
                icon = label;
        }
        ASSERT_NE(icon, nullptr);
        const QImage drawn = icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QColor densest(Qt::transparent);
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                if (pixel.alpha() > densest.alpha()) densest = pixel;
            }
        }
        ASSERT_EQ(densest.alpha(), 255);
        EXPECT_EQ(densest.rgb(), c.tone.rgb()) << densest.name().toStdString() << " drawn";
    }
}

// Typing right after the sheet opens goes into the first id still to be given; ids already
// there (white space is not an id) are passed over.
TEST_F(OnboardingLayoutTest, OpensWithTheFirstEmptyIdFocused) {
    OnboardingView& view = openSheet();
    settle();
    EXPECT_EQ(view.focusWidget(), view.clientIdField()) << "a first launch starts at the client id";

    struct Case {
        const char* clientId;
        const char* teamId;
        QLineEdit* expected;
    };
    const std::vector<Case> cases{
        {"SEARCHADS.c", "", view.teamIdField()},
        {"SEARCHADS.c", "SEARCHADS.t", view.keyIdField()},
        {"  ", "SEARCHADS.t", view.clientIdField()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("client id \"") + c.clientId + "\", team id \"" + c.teamId + "\"");
        view.hide();
        view.clientIdField()->setText(QString::fromLatin1(c.clientId));
        view.teamIdField()->setText(QString::fromLatin1(c.teamId));
        view.saveButton()->setFocus();
        view.show();
        settle();
        EXPECT_EQ(view.focusWidget(), c.expected);
    }
}

// The content scrolls only when it is taller than the sheet; a sheet with room for all of it
// shows no empty scroll bar.
TEST_F(OnboardingLayoutTest, AScrollBarOnlyWhenTheContentIsTaller) {
    OnboardingView& view = openSheet();
    const QScrollBar& bar = *view.scrollArea()->verticalScrollBar();
    view.resize(view.width(), 1400);
    settle();
    EXPECT_FALSE(bar.isVisible()) << "everything fits";
    view.resize(view.width(), 300);
    settle();
    EXPECT_TRUE(bar.isVisible()) << "the content is taller than the sheet";
    EXPECT_GT(bar.maximum(), 0);
}

// The sheet opens centred over the window it belongs to, in every look, and no taller than
// the window (its content scrolls), so it never covers the window's title bar. The window
// here is at its minimum, lower than the sheet would be.
TEST_F(OnboardingLayoutTest, OpensCentredOverItsWindow) {
    for (AppLook chosen : {AppLook::calm, AppLook::bold}) {
        SCOPED_TRACE(AppLooks::rawValue(chosen));
        look->choose(chosen);
        OnboardingView& view = openSheet();
        settle();
        const QRect over(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QRect sheetAt(view.mapToGlobal(QPoint(0, 0)), view.size());
        EXPECT_LE(std::abs(sheetAt.center().x() - over.center().x()), 1) << sheetAt.x() << " over " << over.x();
        EXPECT_GE(sheetAt.top(), over.top()) << sheetAt.y() << " over " << over.y();
        EXPECT_LE(sheetAt.bottom(), over.bottom());
        EXPECT_LE(std::abs(sheetAt.center().y() - over.center().y()), 1);
        window.reset();
    }
}

}  // namespace
}  // namespace zentor::test
