#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include "Zentor/shell/WindowState.h"

#include <functional>

class QAction;
class QActionGroup;
class QCloseEvent;
class QShowEvent;
class QDialog;
class QToolBar;

namespace zentor {

class AppModel;
class FeedbackSheet;
class HideNamesToolbar;
class LookChoice;
class LookRoot;
class NameMask;
class RootView;
class SettingsView;
class SupportModel;
class UpdateController;
struct FeedbackSheetDependencies;
struct UpdateCheckResult;

// The main window: the root view inside the look, the toolbar with the Hide Names switch and
// the menus (File: Quit; Edit: Settings…; View: sidebar, Refresh, Hide Names, Look; Help:
// Send Feedback…, Email Support…, Check for Updates… (only with an update feed set), About).
// Closing it ends the application, as closing the last window does. It opens where and as the
// last one closed.
// It presents the feedback sheet while the support model's `showFeedback` is set.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(AppModel* model, NameMask* mask, LookChoice* look, UpdateController* updates, SupportModel* support,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    RootView* rootView() const { return root_; }
    QAction* quitAction() const { return quit_; }
    LookRoot* lookRoot() const { return lookRoot_; }
    QAction* refreshAction() const { return refresh_; }
    QAction* hideNamesAction() const { return hideNames_; }
    QAction* calmAction() const { return calm_; }
    QAction* boldAction() const { return bold_; }
    QAction* settingsAction() const { return settings_; }
    // Edit > Test Mode: the root model's test-mode flag.
    QAction* testModeAction() const { return testMode_; }
    QAction* checkForUpdatesAction() const { return checkUpdates_; }
    QAction* sendFeedbackAction() const { return sendFeedback_; }
    QAction* emailSupportAction() const { return emailSupport_; }
    QAction* sidebarAction() const { return sidebar_; }
    HideNamesToolbar* hideNamesToolbar() const { return hideNamesToolbar_; }
    SettingsView* settingsView() const;
    FeedbackSheet* feedbackSheet() const;
    // What the feedback sheets it opens, and Email Support…, reach outside themselves; live
    // ones unless a test passes its own.
    void setFeedbackDependencies(std::function<FeedbackSheetDependencies()> make);

    // Shows the window if it was hidden or minimised, raises it and asks for the focus; what a
    // second launch of the application asks of this one.
    void bringToFront();

    // Where the window stands and how its sidebar is; kept in the settings when the window
    // closes or the application quits, and given back to the next window made.
    WindowState currentState() const;
    void saveState() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void restoreState();
    void applySidebarWidth();
    int sidebarWidth() const;
    void buildMenus();
    void followTitle();
    void followRefresh();
    void followDetailToolbar();
    void followLook();
    void showSettings();
    void showAbout();
    void showUpdateResult(const UpdateCheckResult& result);
    void followFeedback();
    // Opens a mail to support, or says where to write when no mail application is set up.
    void emailSupport();

    QPointer<AppModel> model_;
    NameMask* mask_ = nullptr;
    QPointer<LookChoice> look_;
    QPointer<UpdateController> updates_;
    LookRoot* lookRoot_ = nullptr;
    RootView* root_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QAction* quit_ = nullptr;
    HideNamesToolbar* hideNamesToolbar_ = nullptr;
    QAction* settings_ = nullptr;
    QAction* testMode_ = nullptr;
    QAction* sidebar_ = nullptr;
    QAction* refresh_ = nullptr;
    QAction* hideNames_ = nullptr;
    QActionGroup* looks_ = nullptr;
    QAction* calm_ = nullptr;
    QAction* bold_ = nullptr;
    QAction* checkUpdates_ = nullptr;
    QAction* sendFeedback_ = nullptr;
    QAction* emailSupport_ = nullptr;
    // The shown detail's toolbar entries; removing the action deletes them.
    QAction* detailToolbar_ = nullptr;
    QAction* hideNamesAction_ = nullptr;
    QPointer<SettingsView> settingsView_;
    QPointer<SupportModel> support_;
    QPointer<FeedbackSheet> feedback_;
    std::function<FeedbackSheetDependencies()> feedbackDependencies_;
    // The normal geometry given at start; what a window that opened maximised and was never
    // shown at another size keeps.
    QRect restoredGeometry_;
    int sidebarWidth_ = 260;
    bool shownBefore_ = false;
};

}  // namespace zentor
