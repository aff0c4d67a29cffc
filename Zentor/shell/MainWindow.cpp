#include "Zentor/shell/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QThread>
#include <QToolBar>
#include <QUrl>
#include <QWidget>
#include <QWidgetAction>

#include "Zentor/foundation/AppKeys.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/look/TestModeSwitch.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/NoticeBox.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/shell/AppDetailView.h"
#include "Zentor/shell/AppWideShortcut.h"
#include "Zentor/shell/CommandLine.h"
#include "Zentor/shell/RootView.h"
#include "Zentor/shell/SettingsView.h"
#include "Zentor/shell/SidebarView.h"
#include "Zentor/shell/UpdateController.h"
#include "Zentor/support/FeedbackSheet.h"
#include "Zentor/support/HideNamesToolbar.h"
#include "Zentor/support/model/SupportMailLink.h"
#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/platform/BundleInfo.h"

#include <algorithm>

namespace zentor {

namespace {

// Ends the application's event loop without asking the windows first: quit() asks each window
// to close and gives up at the first that refuses, as the onboarding sheet does until there are
// credentials. Outside an event loop there is nothing to end, and exit() would make the next
// loop end at once.
void quitApplication() {
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

}  // namespace

MainWindow::MainWindow(AppModel* model, NameMask* mask, LookChoice* look, UpdateController* updates,
                       SupportModel* support, QWidget* parent)
    : QMainWindow(parent),
      model_(model),
      mask_(mask),
      look_(look),
      updates_(updates),
      support_(support),
      feedbackDependencies_([support] { return FeedbackSheetDependencies::live(support); }) {
    setObjectName(QStringLiteral("mainWindow"));
    setMinimumSize(1100, 640);
    // A first launch: 1440 by 900 where the screen has room for it with its frame, less where
    // it has not. A saved geometry (restoreState) wins.
    const QList<QRect> screens = WindowPlacement::currentScreens();
    const QSize preferred(1440, 900);
    resize(screens.isEmpty() ? preferred : WindowPlacement::firstSize(preferred, screens.front(), minimumSize()));

    root_ = new RootView(model, mask, look);
    lookRoot_ = new LookRoot(look, root_, this);
    setCentralWidget(lookRoot_);

    toolbar_ = addToolBar(QStringLiteral("Toolbar"));
    toolbar_->setObjectName(QStringLiteral("mainToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    auto* spacer = new QWidget(toolbar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    hideNamesToolbar_ = new HideNamesToolbar(mask, toolbar_);
    hideNamesAction_ = toolbar_->addWidget(hideNamesToolbar_);

    buildMenus();
    connect(root_, &RootView::titleChanged, this, &MainWindow::followTitle);
    connect(root_, &RootView::refreshActionChanged, this, &MainWindow::followRefresh);
    connect(root_, &RootView::settingsRequested, this, &MainWindow::showSettings);
    if (look_) connect(look_, &LookChoice::lookChanged, this, &MainWindow::followLook);
    if (updates_) {
        connect(updates_, &UpdateController::canCheckForUpdatesChanged, checkUpdates_, &QAction::setEnabled);
        connect(updates_, &UpdateController::checkFinished, this, &MainWindow::showUpdateResult);
    }
    if (support_) connect(support_, &SupportModel::showFeedbackChanged, this, &MainWindow::followFeedback);
    // Quit ends the event loop without closing the window first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::saveState);
    restoreState();
    followTitle();
    followRefresh();
    followLook();
    followFeedback();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    quit_ = file->addAction(QIcon::fromTheme(QStringLiteral("application-exit")), QStringLiteral("&Quit"));
    // The platform's keys for Quit; one that has none (the offscreen platform) gets Ctrl+Q.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty()) quitKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setShortcuts(quitKeys);
    // From every window of the application, window-modal sheets included.
    quit_->setShortcutContext(Qt::ApplicationShortcut);
    new AppWideShortcut(quit_, this);
    quit_->setMenuRole(QAction::QuitRole);
    connect(quit_, &QAction::triggered, this, &quitApplication);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // Bid changes and creations are tried out without sending anything while it is on. Not
    // stored: every launch starts as its launch options say.
    testMode_ = edit->addAction(TestModeSwitch::menuTitle());
    testMode_->setObjectName(QStringLiteral("testModeAction"));
    if (model_) {
        TestModeSwitch::bind(testMode_, model_.data());
    } else {
        testMode_->setEnabled(false);
    }
    edit->addSeparator();
    settings_ = edit->addAction(QStringLiteral("Settings…"));
    settings_->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    settings_->setMenuRole(QAction::PreferencesRole);
    connect(settings_, &QAction::triggered, this, &MainWindow::showSettings);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    sidebar_ = view->addAction(QStringLiteral("Show Sidebar"));
    sidebar_->setCheckable(true);
    sidebar_->setChecked(true);
    // F9 as file managers have it; Ctrl+Shift+S is Save As everywhere else on the desktop.
    sidebar_->setShortcut(QKeySequence(Qt::Key_F9));
    connect(sidebar_, &QAction::toggled, this, [this](bool shown) {
        // A hidden sidebar has no width: the one it had is what it comes back with.
        if (!shown) sidebarWidth_ = sidebarWidth();
        root_->sidebar()->setVisible(shown);
        if (shown) applySidebarWidth();
    });
    view->addSeparator();

    refresh_ = view->addAction(QStringLiteral("Refresh"));
    refresh_->setShortcuts(AppKeys::refresh());
    refresh_->setShortcutContext(Qt::WindowShortcut);
    connect(refresh_, &QAction::triggered, this, [this] {
        if (const RefreshAction action = root_->refreshAction()) action();
    });

    hideNames_ = view->addAction(QStringLiteral("Hide Names"));
    hideNames_->setCheckable(true);
    hideNames_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    if (mask_ != nullptr) {
        hideNames_->setChecked(mask_->enabled());
        connect(hideNames_, &QAction::toggled, mask_, &NameMask::setEnabled);
        connect(mask_, &NameMask::enabledChanged, hideNames_, &QAction::setChecked);
    }

    view->addSection(QStringLiteral("Look"));
    looks_ = new QActionGroup(this);
    looks_->setExclusive(true);
    calm_ = view->addAction(QStringLiteral("Calm"));
    bold_ = view->addAction(QStringLiteral("Bold"));
    calm_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+1")));
    bold_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+2")));
    for (QAction* choice : {calm_, bold_}) {
        choice->setCheckable(true);
        looks_->addAction(choice);
    }
    connect(calm_, &QAction::triggered, this, [this] {
        if (look_) look_->choose(AppLook::calm);
    });
    connect(bold_, &QAction::triggered, this, [this] {
        if (look_) look_->choose(AppLook::bold);
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    sendFeedback_ = help->addAction(QStringLiteral("Send Feedback…"));
    sendFeedback_->setObjectName(QStringLiteral("sendFeedback"));
    connect(sendFeedback_, &QAction::triggered, this, [this] {
        if (support_) support_->setShowFeedback(true);
    });
    emailSupport_ = help->addAction(QStringLiteral("Email Support…"));
    emailSupport_->setObjectName(QStringLiteral("emailSupport"));
    connect(emailSupport_, &QAction::triggered, this, &MainWindow::emailSupport);
    help->addSeparator();
    checkUpdates_ = help->addAction(QStringLiteral("Check for Updates…"));
    connect(checkUpdates_, &QAction::triggered, this, [this] {
        if (updates_) updates_->checkForUpdates();
    });
    // Only with an update feed: without one the system's package manager updates the
    // application. The feed address is a setting; it may have been set since the menu was
    // last opened.
    auto followUpdates = [this] {
        checkUpdates_->setVisible(updates_ && updates_->feedAddress().has_value());
        checkUpdates_->setEnabled(updates_ && updates_->canCheckForUpdates());
    };
    followUpdates();
    connect(help, &QMenu::aboutToShow, this, followUpdates);
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("About ") + QString::fromStdString(appDisplayName()));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::followTitle() { setWindowTitle(QString::fromStdString(root_->caption())); }

void MainWindow::followRefresh() {
    refresh_->setEnabled(static_cast<bool>(root_->refreshAction()));
    followDetailToolbar();
}

// The detail shown puts its entries (search field, status item, …) into the window's toolbar
// while it is shown; another detail, or none, takes them out again.
void MainWindow::followDetailToolbar() {
    QWidget* wanted = root_->detail() ? root_->detail()->toolbarContent() : nullptr;
    if (detailToolbar_ && wanted && detailToolbar_->parent() == toolbar_ &&
        static_cast<QWidgetAction*>(detailToolbar_)->defaultWidget() == wanted) {
        return;
    }
    if (detailToolbar_) {
        toolbar_->removeAction(detailToolbar_);
        delete detailToolbar_;
        detailToolbar_ = nullptr;
    }
    if (wanted) detailToolbar_ = toolbar_->insertWidget(hideNamesAction_, wanted);
}

void MainWindow::followLook() {
    const AppLook current = look_ ? look_->look() : AppLook::calm;
    calm_->setChecked(current != AppLook::bold);
    bold_->setChecked(current == AppLook::bold);
    followTitle();
}

SettingsView* MainWindow::settingsView() const { return settingsView_; }

void MainWindow::showSettings() {
    if (!settingsView_) {
        settingsView_ = new SettingsView(model_, look_, support_, this);
    }
    // Already open: a screen may have stored another tab to show.
    settingsView_->selectStoredTab();
    settingsView_->show();
    settingsView_->raise();
    settingsView_->activateWindow();
}

void MainWindow::bringToFront() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

WindowState MainWindow::currentState() const {
    WindowState state;
    state.maximized = isMaximized();
    // While maximised (or full screen) the size to come back to is the normal one.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    state.geometry = normal.isValid() ? normal : restoredGeometry_;
    if (!state.geometry.isValid()) state.geometry = geometry();
    state.sidebarShown = sidebar_->isChecked();
    state.sidebarWidth = sidebarWidth();
    return state;
}

int MainWindow::sidebarWidth() const {
    // The splitter has its real sizes only once shown, and none for a hidden sidebar.
    const QList<int> sizes = root_->splitter()->sizes();
    const bool laidOut =
        root_->splitter()->isVisible() && !root_->sidebar()->isHidden() && !sizes.isEmpty() && sizes.front() > 0;
    return laidOut ? sizes.front() : sidebarWidth_;
}

void MainWindow::saveState() const {
    if (!model_ || !model_->defaults()) return;
    currentState().save(*model_->defaults());
}

void MainWindow::restoreState() {
    if (!model_ || !model_->defaults()) return;
    const std::optional<WindowState> state = WindowState::load(*model_->defaults());
    if (!state) return;
    // The screens may have changed since: a window is never restored off every screen.
    restoredGeometry_ = WindowPlacement::fitted(state->geometry, WindowPlacement::currentScreens(), minimumSize());
    setGeometry(restoredGeometry_);
    if (state->maximized) setWindowState(windowState() | Qt::WindowMaximized);
    SidebarView* sidebar = root_->sidebar();
    sidebarWidth_ = std::clamp(state->sidebarWidth, sidebar->minimumWidth(), sidebar->maximumWidth());
    sidebar_->setChecked(state->sidebarShown);
}

// The splitter shares out what it is given by proportion until it has its real width: the
// width is set once it has one, or it would drift a little at every launch.
void MainWindow::applySidebarWidth() {
    QSplitter* splitter = root_->splitter();
    if (!splitter->isVisible()) return;
    // A sidebar just shown is taken into the splitter's layout by a posted request; that
    // request is handled first, or it would share the width out again after this.
    QCoreApplication::sendPostedEvents(splitter, QEvent::LayoutRequest);
    splitter->setSizes({sidebarWidth_, std::max(0, splitter->width() - splitter->handleWidth() - sidebarWidth_)});
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shownBefore_ && !event->spontaneous()) {
        shownBefore_ = true;
        if (sidebar_->isChecked()) applySidebarWidth();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    saveState();
    QMainWindow::closeEvent(event);
}

void MainWindow::showAbout() {
    const BundleInfo bundle = BundleInfo::current();
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("About ") + QString::fromStdString(appDisplayName()));
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(CommandLine::versionLine(bundle)));
    box->setStandardButtons(QMessageBox::Ok);
    // A message box is as narrow as its text, and this text is short: the window manager then
    // cuts the title to a few letters between its buttons. Room for the title and the buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int titleBarButtons = 120;
        const int width = QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()) + titleBarButtons;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box->open();
}

void MainWindow::showUpdateResult(const UpdateCheckResult& result) {
    // The daily check speaks up only when there is something to install.
    if (!result.userInitiated && result.kind != UpdateCheckResult::Kind::available) return;
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(QStringLiteral("Check for Updates"));
    const std::string name = appDisplayName();
    if (result.kind == UpdateCheckResult::Kind::available && result.feed) {
        const UpdateFeed feed = *result.feed;
        box->setText(QString::fromStdString(name + " " + feed.version + " is available."));
        QPushButton* download = box->addButton(QStringLiteral("Download"), QMessageBox::AcceptRole);
        QPushButton* skip = box->addButton(QStringLiteral("Skip This Version"), QMessageBox::DestructiveRole);
        box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
        QPointer<UpdateController> updates = updates_;
        connect(box, &QMessageBox::buttonClicked, this, [download, skip, feed, updates](QAbstractButton* clicked) {
            if (clicked == download) QDesktopServices::openUrl(QUrl(QString::fromStdString(feed.releaseURL)));
            if (clicked == skip && updates) updates->skipVersion(feed.version);
        });
    } else if (result.kind == UpdateCheckResult::Kind::failed) {
        box->setText(QString::fromStdString(result.message));
    } else {
        box->setText(QString::fromStdString(name + " is up to date."));
    }
    box->open();
}

void MainWindow::emailSupport() {
    const FeedbackSheetDependencies deps = feedbackDependencies_();
    if (deps.emailSupport && deps.emailSupport(std::string())) return;
    // No mail application is set up: the user still learns where to write.
    openNotice(this, QStringLiteral("Email Support"), QString::fromStdString(SupportMailLink::notOpenedSentence()))
        ->setObjectName(QStringLiteral("mailNotOpened"));
}

FeedbackSheet* MainWindow::feedbackSheet() const { return feedback_; }

void MainWindow::setFeedbackDependencies(std::function<FeedbackSheetDependencies()> make) {
    feedbackDependencies_ = std::move(make);
}

// Open while the flag is set: closing the sheet clears the flag, and clearing the flag (from
// another window, say) closes the sheet.
void MainWindow::followFeedback() {
    const bool wanted = support_ && support_->showFeedback();
    if (wanted && !feedback_) {
        auto* sheet = new FeedbackSheet(feedbackDependencies_(), look_ ? look_->look() : AppLook::calm, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        feedback_ = sheet;
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (feedback_ == sheet) feedback_ = nullptr;
            if (support_) support_->setShowFeedback(false);
        });
        sheet->open();
    } else if (!wanted && feedback_) {
        QPointer<FeedbackSheet> sheet = feedback_;
        feedback_ = nullptr;
        sheet->close();
    }
}

}  // namespace zentor
