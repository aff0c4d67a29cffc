/*
 * Opens the real main window at its smallest size and checks what the sidebar list then shows: its
 * rows, their geometry, keyboard selection, colours and painted pixels. A test first scripts the
 * fake store and services, then calls openNarrowWindow, runs the event loop until the accounts
 * have settled, and only then looks at the list. The list is read through the kind and key roles
 * of its items, while selection is checked against the model's session registry, so a passing test
 * ties the view to the model. Layout checks use the same static fonts and rectangles as the
 * delegate, so they follow the delegate when its metrics change.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QSplitter>
#include <QToolButton>

#include "Zentor/look/Contrast.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/look/widgets/WrappedText.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/shell/MainWindow.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SidebarView.h"
#include "app/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// The main window at its minimum size, with the sidebar column as narrow as it goes.
class SidebarViewTest : public ShellTest {
protected:
    // The window has to be gone before the base destructor runs: that one deletes every top-level
    // widget still alive, and a window also owned by the pointer here would be deleted twice. The
    // window also holds raw pointers to the model, mask, look and support objects, which must
    // outlive it.
    ~SidebarViewTest() override { window.reset(); }

    // The model is built first because the window takes plain pointers to it and its helpers. Call
    // this before the other helpers, as they reach through the window without a null check.
    SidebarView& openNarrowWindow() {
        makeModel();
        window = std::make_unique<MainWindow>(model.get(), mask.get(), look.get(), nullptr, support.get());
        window->resize(window->minimumSize());
        window->show();
        RootView& root = *window->rootView();
        // The two sizes add up to more than the window has, so the splitter shares out the
        // shortfall. The sidebar cannot go below its minimum width, which leaves it at exactly the
        // narrowest column a user can get.
        root.splitter()->setSizes({root.sidebar()->minimumWidth(), window->width()});
        return *root.sidebar();
    }

    SidebarView& sidebar() { return *window->rootView()->sidebar(); }
    QListWidget& list() { return *sidebar().list(); }

    // Settled means loaded or failed: an account refused with 403 counts, since only the loading
    // state holds the wait. A failed assertion here ends this helper but not the calling test,
    // which goes on with the list as it is.
    void waitForSettledAccounts() {
        ASSERT_TRUE(waitFor([&] {
            // An empty list counts as not ready, because before loading has begun there is neither
            // a loading flag nor an account. A test whose account list stays empty therefore needs
            // another condition to wait for.
            if (model->accounts()->loading() || model->accounts()->list().empty()) return false;
            for (const AccountItem& account : model->accounts()->list()) {
                if (account.state.kind() == AccountItem::State::Kind::loading) return false;
            }
            return true;
        }));
        runEventsFor(20);  // the list is rebuilt once per turn of the event loop
    }

    // Returns the topmost row of the kind, or null when there is none; tests use the null both to
    // wait for a row and to prove that it has gone.
    QListWidgetItem* firstOfKind(SidebarRow::Kind kind) {
        for (int i = 0; i < list().count(); ++i) {
            if (list().item(i)->data(SidebarView::kindRole).toInt() == static_cast<int>(kind)) return list().item(i);
        }
        return nullptr;
    }

    QListWidgetItem* itemOf(const AppKey& key) {
        for (int i = 0; i < list().count(); ++i) {
            const QVariant data = list().item(i)->data(SidebarView::keyRole);
            // The conversion check comes first because a variant without a key would yield a
            // default-built AppKey, which could be mistaken for a real one.
            if (data.canConvert<AppKey>() && data.value<AppKey>() == key) return list().item(i);
        }
        return nullptr;
    }

    // Rows without an app key, such as headers and state lines, are left out, so neighbours in the
    // result may be several rows apart in the list.
    std::vector<AppKey> appKeysInOrder() {
        std::vector<AppKey> keys;
        for (int i = 0; i < list().count(); ++i) {
            const QVariant key = list().item(i)->data(SidebarView::keyRole);
            if (key.canConvert<AppKey>()) keys.push_back(key.value<AppKey>());
        }
        return keys;
    }

    // Where the delegate writes the item's text, after the window has drawn.
    QRect textRectOf(QListWidgetItem* item) {
        // Grabbing renders the window, which forces pending layout to finish; without it the row
        // rectangle could be out of date.
        window->grab();
        const QModelIndex index = list().indexFromItem(item);
        return SidebarDelegate::stateTextRect(list().visualItemRect(item), index);
    }

    // The event is delivered directly and handled before the call returns, so the window needs no
    // keyboard focus and the selection can be checked on the next line.
    void press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&list(), &event);
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(SidebarViewTest, ErrorLineShowsItsWholeSentenceAtTheMinimumWindowSize) {
    store->setStored(sampleCredentials());
    services.setACLAnswer([] {
        return apiError(503,
                        "The list of ad accounts is not available right now because the service is being "
                        "maintained; try again in a few minutes");
    });
    openNarrowWindow();
    // The failure hits the account list itself, so the wait is for its error;
    // waitForSettledAccounts would hold out for an account.
    ASSERT_TRUE(waitFor([&] { return model->accounts()->error().has_value() && !model->accounts()->loading(); }));
    runEventsFor(20);

    QListWidgetItem* error = firstOfKind(SidebarRow::Kind::error);
    ASSERT_NE(error, nullptr);
    const QString text = error->text();
    ASSERT_TRUE(text.contains(QStringLiteral("try again in a few minutes"))) << text.toStdString();

    const QRect textRect = textRectOf(error);
    const QFontMetrics metrics(SidebarDelegate::stateFont());
    // The metrics wrap at the width of the given rectangle but may return a taller one.
    // Containment therefore fails if the row is too low for all lines, or if a single word is
    // wider than the column.
    const QRect needed = metrics.boundingRect(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    EXPECT_GT(needed.height(), metrics.lineSpacing()) << "the sentence is longer than one line of the column";
    EXPECT_TRUE(textRect.contains(needed)) << "needs " << needed.width() << "x" << needed.height() << ", has "
                                           << textRect.width() << "x" << textRect.height();
    // Without a line limit the delegate's own wrapping must keep the full sentence too.
    EXPECT_FALSE(wrapText(text, SidebarDelegate::stateFont(), textRect.width()).elided);
}

TEST_F(SidebarViewTest, AFailedAccountShowsThreeLinesAndItsWholeMessageAsTooltip) {
    store->setStored(sampleCredentials());
    services.setAccounts({{11, std::string("Acme Ads")}, {22, std::string("Second Org")}});
    services.setCampaignAnswer(11, [] { return apiError(500, "Server fell over"); });
    services.setCampaignAnswer(22, [] {
        return apiError(500,
                        "The campaigns could not be read because the server that keeps them stopped answering "
                        "halfway through the list, and it did so again on every later attempt that was made");
    });
    openNarrowWindow();
    waitForSettledAccounts();

    std::vector<QListWidgetItem*> failed;
    for (int i = 0; i < list().count(); ++i) {
        if (list().item(i)->data(SidebarView::kindRole).toInt() == static_cast<int>(SidebarRow::Kind::failed)) {
            failed.push_back(list().item(i));
        }
    }
    // Both accounts must have failed before the indexes below are used: the first row carries the
    // short message, the second the long one.
    ASSERT_EQ(failed.size(), 2u);
    const QFont font = SidebarDelegate::stateFont();
    const QFontMetrics metrics(font);
    for (QListWidgetItem* item : failed) {
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_EQ(item->toolTip(), item->text()) << "the whole message is at hand whatever the column shows";
        const QRect textRect = textRectOf(item);
        // The cap on lines is passed here as for a failed row; the height check below then asks
        // for one line spacing per line shown, so three lines need three spacings.
        const WrappedText shown = wrapText(item->text(), font, textRect.width(), SidebarDelegate::failedLines);
        EXPECT_LE(shown.lines.size(), SidebarDelegate::failedLines);
        EXPECT_GE(textRect.height(), static_cast<int>(shown.lines.size()) * metrics.lineSpacing())
            << "the row is as high as the lines it shows";
    }
    // The short message fits within the cap, while the long one is cut, which is why its tooltip
    // matters.
    EXPECT_FALSE(wrapText(failed[0]->text(), font, textRectOf(failed[0]).width(), SidebarDelegate::failedLines).elided);
    EXPECT_TRUE(wrapText(failed[1]->text(), font, textRectOf(failed[1]).width(), SidebarDelegate::failedLines).elided);
}

// The rows run header, two apps, header, refusal line, header, two apps. Four keys are expected,
// and the step from the second to the third crosses three rows that cannot be selected.
TEST_F(SidebarViewTest, DownAndUpCrossAccountSectionsOverHeadersAndStateLines) {
    store->setStored(sampleCredentials());
    services.setAccounts(
        {{11, std::string("Acme Ads")}, {22, std::string("Refused Org")}, {33, std::string("Third Org")}});
    services.setCampaigns(11, {{101, "900100"}, {102, "5500"}});
    services.setCampaignAnswer(22, [] { return apiError(403, "forbidden"); });
    services.setCampaigns(33, {{301, "700"}, {302, "800"}});
    openNarrowWindow();
    waitForSettledAccounts();

    const std::vector<AppKey> keys = appKeysInOrder();
    ASSERT_EQ(keys.size(), 4u);
    ASSERT_EQ(keys[1].accountId, 11);
    ASSERT_EQ(keys[2].accountId, 33);
    const AppKey lastOfFirst = keys[1];
    const AppKey firstOfNext = keys[2];

    list().setCurrentItem(itemOf(lastOfFirst));  // as a click does
    ASSERT_EQ(model->sessions()->selection(), lastOfFirst);

    press(Qt::Key_Down);
    EXPECT_EQ(model->sessions()->selection(), firstOfNext)
        << "past the header, the refused account's line and the next header";
    press(Qt::Key_Up);
    EXPECT_EQ(model->sessions()->selection(), lastOfFirst);

    // From the second app, two presses reach the third and the fourth, and another changes
    // nothing. Three presses up then lead back through the third and second to the first.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(model->sessions()->selection(), keys[3]);
    press(Qt::Key_Down);
    EXPECT_EQ(model->sessions()->selection(), keys[3]) << "the last app stays selected at the end of the list";
    for (int i = 0; i < 3; ++i) press(Qt::Key_Up);
    EXPECT_EQ(model->sessions()->selection(), keys[0]);
    press(Qt::Key_Up);
    EXPECT_EQ(model->sessions()->selection(), keys[0]) << "nothing above the first app can be selected";
    EXPECT_EQ(list().selectedItems().size(), 1);
}

TEST_F(SidebarViewTest, LoadingAppsRowShowsATurningBusyIndicator) {
    store->setStored(sampleCredentials());
    services.setAccounts({{11, std::string("Acme Ads")}});
    services.setCampaigns(11, {{101, "900100"}});
    Gate campaigns;
    // The gate holds back the campaign answer, so the loading row stays in place until it is
    // opened further down.
    services.setBeforeCampaigns([&] { campaigns.wait(); });
    openNarrowWindow();
    ASSERT_TRUE(waitFor([&] { return firstOfKind(SidebarRow::Kind::loading) != nullptr; }));
    window->grab();

    QListWidgetItem* loading = firstOfKind(SidebarRow::Kind::loading);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), QString::fromUtf8(Sidebar::loadingText));
    auto* spinner = dynamic_cast<BusySpinner*>(list().itemWidget(loading));
    ASSERT_NE(spinner, nullptr) << "a busy indicator, not the text alone";
    ASSERT_TRUE(waitFor([&] { return spinner->isVisible(); }));
    EXPECT_TRUE(spinner->spinning());
    const QRect row = list().visualItemRect(loading);
    // An item widget's geometry and the item's rectangle are both in viewport coordinates, so they
    // compare directly.
    EXPECT_TRUE(row.contains(spinner->geometry()));
    EXPECT_LE(spinner->geometry().right(), textRectOf(loading).left()) << "the indicator stands before the text";
    EXPECT_GE(contrastRatio(spinner->color(), sidebar().colors().background), Sidebar::symbolContrast);

    const QImage first = spinner->grab().toImage();
    // Waiting runs the event loop, which lets the animation advance; one frame that differs from
    // the first is enough.
    EXPECT_TRUE(waitFor([&] { return spinner->grab().toImage() != first; })) << "the indicator turns";

    campaigns.open();
    waitForSettledAccounts();
    EXPECT_EQ(firstOfKind(SidebarRow::Kind::loading), nullptr);
    // Spinner objects may still exist as children at this point, so the check is for visibility
    // and not for absence.
    for (BusySpinner* left : list().findChildren<BusySpinner*>()) {
        EXPECT_FALSE(left->isVisible()) << "no indicator stays in view once the apps are in";
    }
}

// The strongest contrast any pixel of `image` has with `background`.
double strongestContrast(const QImage& image, const QColor& background) {
    // A contrast ratio is never below 1, so a fully transparent image ends with 1. Each pixel is
    // laid over the background first, since its raw colour says little when it is partly
    // transparent.
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            best = std::max(best, contrastRatio(composited(image.pixelColor(x, y), background), background));
        }
    }
    return best;
}

TEST_F(SidebarViewTest, ReloadSymbolStandsOutInEveryLook) {
    store->setStored(sampleCredentials());
    services.setAccounts({{11, std::string("Acme Ads")}});
    SidebarView& view = openNarrowWindow();
    waitForSettledAccounts();
    ASSERT_TRUE(view.reloadButton()->isEnabled());

    for (AppLook each : AppLooks::allCases()) {
        SCOPED_TRACE(AppLooks::rawValue(each));
        view.setLook(each);
        // The icon is fetched again after each change of look, and measured against the bar behind
        // the button, not the list's background.
        const QImage symbol = view.reloadButton()->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(symbol.isNull());
        EXPECT_GE(strongestContrast(symbol, view.colors().barBackground), Sidebar::symbolContrast);
    }
}

}  // namespace
}  // namespace zentor::test

namespace zentor::test {
namespace {

// The bold look tints the window's selection colour; going back to calm the sidebar paints its
// selected app in calm's colour at once, not in bold's until something else repaints it.
TEST_F(SidebarViewTest, ALookChangePaintsTheSelectionInTheNewLooksColour) {
    store->setStored(sampleCredentials());
    services.setAccounts({{11, std::string("Acme Ads")}});
    services.setCampaigns(11, {{101, "900100"}, {102, "5500"}});
    SidebarView& view = openNarrowWindow();
    waitForSettledAccounts();
    const std::vector<AppKey> keys = appKeysInOrder();
    ASSERT_FALSE(keys.empty());
    list().setCurrentItem(itemOf(keys[0]));
    ASSERT_EQ(model->sessions()->selection(), keys[0]);

    // The item is looked up on every call, so a list rebuilt in between leaves no stale pointer.
    // The sampled pixel lies two in from the row's left edge, at mid height.
    const auto paintedSelection = [&] {
        const QRect row = list().visualItemRect(itemOf(keys[0]));
        return list().viewport()->grab().toImage().pixelColor(row.left() + 2, row.center().y());
    };
    const QColor boldSelection = AppLooks::theme(AppLook::bold, colorSchemeOf(window->palette())).sidebarSelection;
    look->choose(AppLook::bold);
    runEventsFor(20);
    // Bold must really have arrived before calm is chosen again, or the way back would not be
    // tested.
    ASSERT_EQ(view.look(), AppLook::bold);

    look->choose(AppLook::calm);
    runEventsFor(20);
    const QColor calmSelection = Sidebar::colors(AppLook::calm, QApplication::palette()).selection;
    // If both looks had the same selection colour, the checks below would pass even with the old
    // one still painted.
    ASSERT_NE(calmSelection.rgb(), boldSelection.rgb());
    EXPECT_EQ(view.colors().selection.rgb(), calmSelection.rgb());
    EXPECT_EQ(paintedSelection().rgb(), calmSelection.rgb());
}

}  // namespace
}  // namespace zentor::test
