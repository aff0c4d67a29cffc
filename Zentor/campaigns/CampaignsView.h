#pragma once

#include <string>

#include <QPointer>
#include <QTimer>

#include "Zentor/look/LookWidget.h"

class QVBoxLayout;

namespace zentor {

class AppSession;
class CampaignsModel;

// The Campaigns area of one app: by the state of the campaigns model, the loading view, the
// failure with "Try again", nothing, or the screen at the end of the drill path (the list, a
// campaign or an ad group), made fresh whenever that screen's identity changes. It starts no
// load but the forced one of "Try again"; whoever shows it drives the model's refreshes.
class CampaignsView : public LookWidget {
    Q_OBJECT

public:
    enum class Content { loading, error, clear, screen };

    explicit CampaignsView(AppSession& session, QWidget* parent = nullptr);

    // Loading beats an older error, and both show only while no result is shown.
    static Content contentOf(bool hasResult, bool loading, bool hasError);
    // "loading", "error", "clear", "list", "c" + campaign id or "a" + ad group id.
    static std::string identityOf(const CampaignsModel& model);

    const std::string& identity() const { return identity_; }
    QWidget* content() const { return content_; }
    void renderNow();

    // Back and Forward through the drill path.
    void goBack();
    void goForward();

signals:
    // The user asked for the RevenueCat settings.
    void openRevenueCatSettings();

private:
    QWidget* makeContent(const std::string& identity);
    QWidget* loadingView();

    AppSession& session_;
    CampaignsModel& model_;
    QVBoxLayout* column_ = nullptr;
    QPointer<QWidget> content_;
    std::string identity_;
    QTimer renderTimer_;
};

}  // namespace zentor
