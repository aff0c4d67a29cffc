#pragma once

#include <QPointer>
#include <QWidget>

#include "Zentor/foundation/AppKey.h"
#include "Zentor/look/AppLook.h"
#include "Zentor/shell/UpdatedStatus.h"

#include <optional>
#include <string>

class QLabel;
class QSplitter;
class QStackedWidget;

namespace zentor {

class AppDetailView;
class AppModel;
class KeychainLockedBanner;
class LookChoice;
class NameMask;
class OnboardingView;
class SidebarView;

namespace RootTitles {

inline constexpr const char* placeholderTitle = "Select an app";
inline constexpr const char* pickDescription =
    "Pick one of your promoted apps in the sidebar to see where it is behind other apps.";
inline constexpr const char* connectDescription = "Connect your Apple Ads account to get started.";

// Empty in the bold look; the selected app's name (masked while names are hidden), else the
// application's display name.
std::string title(AppLook look, const AppModel& model);
// Empty in the bold look or without a selection; else "App " and the id (or its label).
std::string subtitle(AppLook look, const AppModel& model, NameMask& mask);
// The window's title in every look: the title and subtitle as the calm look shows them,
// joined by " — ". The bold look draws its own header, but the desktop's title bar and
// task switcher still need to name the app.
std::string caption(const AppModel& model, NameMask& mask);
std::string placeholderDescription(const AppModel& model);

}  // namespace RootTitles

// The content of the main window: the sidebar and the detail area side by side under the
// keychain banner, shown from the first moment. Showing it starts the root model; it opens the
// onboarding sheet while the model asks for it and follows the selection, the look and the
// Hide Names switch.
class RootView : public QWidget {
    Q_OBJECT

public:
    RootView(AppModel* model, NameMask* mask, LookChoice* look, QWidget* parent = nullptr);

    std::string title() const;
    std::string subtitle() const;
    std::string caption() const;
    // The refresh of the detail shown; empty while none is shown.
    RefreshAction refreshAction() const;

    SidebarView* sidebar() const { return sidebar_; }
    KeychainLockedBanner* banner() const { return banner_; }
    QSplitter* splitter() const { return splitter_; }
    AppDetailView* detail() const;
    OnboardingView* onboarding() const;
    QLabel* placeholderTitleLabel() const { return placeholderTitle_; }
    QLabel* placeholderDescriptionLabel() const { return placeholderDescription_; }
    QWidget* detailArea() const;

signals:
    void titleChanged();
    void refreshActionChanged();
    // A screen asked for the settings window, at the tab it stored.
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppLook look() const;
    void followOnboarding();
    void followSelection();
    void followKeychain();
    void followLook();
    void followCredentials();

    QPointer<AppModel> model_;
    NameMask* mask_ = nullptr;
    QPointer<LookChoice> look_;
    KeychainLockedBanner* banner_ = nullptr;
    QSplitter* splitter_ = nullptr;
    SidebarView* sidebar_ = nullptr;
    QStackedWidget* detailStack_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QLabel* placeholderTitle_ = nullptr;
    QLabel* placeholderDescription_ = nullptr;
    QPointer<AppDetailView> detail_;
    QPointer<OnboardingView> onboarding_;
    bool followingSelection_ = false;
};

}  // namespace zentor
