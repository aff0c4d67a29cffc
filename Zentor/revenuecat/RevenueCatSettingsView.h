#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "Zentor/revenuecat/PromotedApp.h"
#include "Zentor/revenuecat/RevenueCatTabContent.h"

class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace zentor {

class AppModel;
class NameMask;
class RevenueCatModel;

// The settings window's RevenueCat tab: signing in or pasting an API key, how each promoted
// app maps to a RevenueCat app, removing the key or the sign-in, and the attribution guide.
// What it shows follows the RevenueCat model, the root model's apps and Hide Names; the tab
// is laid out anew (once per batch of changes) from them and from its own view state: the
// two key fields, the key check in flight and whether the API-key card is open.
class RevenueCatSettingsView : public QWidget {
    Q_OBJECT

public:
    using PromotedApp = zentor::PromotedApp;

    RevenueCatSettingsView(AppModel* model, AppLook look, QWidget* parent = nullptr);

    void setLook(AppLook look);
    AppLook look() const { return look_; }

    // The connection's state as the tab reads it.
    RevenueCatTab::State state() const;
    // The promoted apps of every loaded ad account, once each, in the tab's order.
    std::vector<PromotedApp> promotedApps() const;

    // Checks the pasted key (the "Another key" field when `extra`) and saves it; a refused
    // key stays in its field, an accepted one clears both fields.
    void connectKey(bool extra);
    // Lays the tab out now rather than with the next batch.
    void refreshNow();

    // View state.
    bool keysExpanded() const { return keysExpanded_; }
    bool checking() const { return checking_; }
    // The sheet or confirmation open over the tab, if any.
    QDialog* openSheet() const { return sheet_.data(); }

    // The controls of the present layout, for the keyboard and the tests; null when not shown.
    QWidget* content() const { return content_; }
    QPushButton* button(const char* objectName) const;
    QLineEdit* keyField() const;
    QLineEdit* extraKeyField() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRebuild();
    void rebuild();
    QWidget* buildContent();
    QWidget* connectionSection(const RevenueCatTab::State& state, QWidget* parent);
    QWidget* signInContent(const RevenueCatTab::State& state, QWidget* parent);
    QWidget* signedInContent(const RevenueCatTab::State& state, QWidget* parent);
    QWidget* lockedNotice(const RevenueCatTab::KeyringNotice& notice, QWidget* parent);
    QWidget* appList(QWidget* parent);
    QWidget* keyCard(const RevenueCatTab::State& state, QWidget* parent);
    QWidget* keySteps(QWidget* parent);
    QWidget* keyFieldRow(QWidget* parent);
    QWidget* savedKeyRow(const RevenueCatTab::State& state, QWidget* parent);
    QWidget* extraKeyRow(QWidget* parent);
    // The field of the first key, or of another key when `extra`, with its check button.
    QWidget* keyEntryRow(bool extra, QWidget* parent);
    QWidget* attributionSection(QWidget* parent);
    // The connection's error, or null without one.
    QWidget* connectErrorLabel(QWidget* parent);
    // The unreadable projects, or null without any.
    QWidget* failuresGroup(QWidget* parent);

    void appear();
    void present(QDialog* sheet);
    void openMapping(const PromotedApp& app);
    void openGuide();
    void openConnect();
    void openDisconnect();
    void confirmRemoveKey();

    QPointer<AppModel> model_;
    QPointer<RevenueCatModel> revenueCat_;
    QPointer<NameMask> mask_;
    AppLook look_;
    LookTheme theme_;

    std::string keyText_;
    std::string extraKeyText_;
    bool checking_ = false;
    bool keysExpanded_ = false;
    bool failuresOpen_ = false;
    // Bumped when the tab disappears: the appearance work of an earlier showing stops.
    std::uint64_t appearance_ = 0;

    QTimer rebuildTimer_;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QPointer<QDialog> sheet_;
};

}  // namespace zentor
