#pragma once

#include <QPointer>
#include <QTimer>

#include "Zentor/look/LookWidget.h"

#include <functional>
#include <memory>
#include <string>

class QDialog;
class QVBoxLayout;

namespace zentor {

class AppIconSource;
class AppMetadataStore;
class AppSession;
class NameMask;
class CampaignsModel;
class RevenueCatModel;
class RevenueCatStrip;
class UserDefaults;

// The Campaigns area of one app: by the state of the campaigns model, the loading view, the
// failure with "Try again", nothing, or the screen at the end of the drill path (the list, a
// campaign or an ad group), made fresh whenever that screen's identity changes. Over the list
// and the loading view it hints at RevenueCat until the user connects it or closes the hint.
// It starts no campaign load but the forced one of "Try again"; whoever shows it drives the
// model's refreshes. It reads the saved RevenueCat connection when it first shows and reloads
// the revenue whenever that connection changes.
class CampaignsView : public LookWidget {
    Q_OBJECT

public:
    enum class Content { loading, error, clear, screen };

    // Makes the sheet that explains the Apple Ads attribution in RevenueCat.
    using GuideFactory = std::function<QDialog*(AppLook look, QWidget* parent)>;

    // `revenueCat` may be null (nothing connected then); `defaults` keeps the closed hint and
    // the settings tab to open.
    // `model` is the session's campaigns model and `mask` its name mask; the session is handed
    // on to the screens.
    CampaignsView(AppSession& session, CampaignsModel& model, NameMask* mask, RevenueCatModel* revenueCat,
                  std::shared_ptr<UserDefaults> defaults, QWidget* parent = nullptr);

    // Loading beats an older error, and both show only while no result is shown.
    static Content contentOf(bool hasResult, bool loading, bool hasError);
    // "loading", "error", "clear", "list", "c" + campaign id or "a" + ad group id.
    static std::string identityOf(const CampaignsModel& model);

    const std::string& identity() const { return identity_; }
    QWidget* content() const { return content_; }
    RevenueCatStrip* hint() const { return hint_; }
    void renderNow();

    void setGuideFactory(GuideFactory factory) { guideFactory_ = std::move(factory); }
    // Where the campaign rows find the app's icon (see CampaignListScreen::setAppIcons).
    void setAppIcons(AppMetadataStore* metadata, AppIconSource* icons);
    // Presents the attribution guide unless it is open already.
    void showGuide();
    QDialog* guide() const;
    // Stores the RevenueCat tab as the settings tab to show, then asks for the settings.
    void openRevenueCatSettings();

    // Back and Forward through the drill path.
    void goBack();
    void goForward();

signals:
    // The settings window should open; the tab to show is stored already.
    void settingsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeContent(const std::string& identity);
    QWidget* loadingView();
    void followHint();

    AppSession& session_;
    CampaignsModel& model_;
    NameMask* mask_;
    QPointer<RevenueCatModel> revenueCat_;
    std::shared_ptr<UserDefaults> defaults_;
    GuideFactory guideFactory_;
    QPointer<AppMetadataStore> metadata_;
    QPointer<AppIconSource> icons_;
    QPointer<QDialog> guide_;
    RevenueCatStrip* hint_ = nullptr;
    bool loadedSaved_ = false;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> content_;
    std::string identity_;
    QTimer renderTimer_;
};

}  // namespace zentor
