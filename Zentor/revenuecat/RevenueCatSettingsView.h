#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "Zentor/revenuecat/PromotedApp.h"
#include "Zentor/revenuecat/RevenueCatTabContent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
class RevenueCatAccess;
class RevenueCatCatalog;

// The settings window's RevenueCat tab: signing in or pasting an API key, how each promoted
// app maps to a RevenueCat app, removing the key or the sign-in, and the attribution guide.
// What it shows follows the RevenueCat connection and catalog, the root model's apps and Hide
// Names, and its own view state: the two key fields, the key check in flight and whether the
// API-key card is open. Each change lays out again only the sections that show it (once per batch of
// changes), so an app icon arriving leaves the connection and its opened "Details" alone; a
// section laid out again keeps what the user opened in it while it still shows the same thing.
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
    // Lays the whole tab out again now rather than with the next batch.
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
    // The four sections, top to bottom, as bits of what waits to be laid out again.
    enum Section : unsigned {
        connectionSection_ = 1u,
        appsSection_ = 2u,
        keysSection_ = 4u,
        attributionSection_ = 8u,
        allSections_ = 15u,
    };

    void scheduleRebuild(unsigned sections);
    void rebuild();
    // A new scroll area with an empty holder per section.
    void makeFrame();
    void buildSection(unsigned section);
    QWidget* yourAppsSection(QWidget* parent);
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
    // Follows the user opening and closing the error's "Details".
    void rememberDetails(bool open);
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
    QPointer<RevenueCatAccess> access_;
    QPointer<RevenueCatCatalog> catalog_;
    QPointer<NameMask> mask_;
    AppLook look_;
    LookTheme theme_;

    std::string keyText_;
    std::string extraKeyText_;
    bool checking_ = false;
    bool keysExpanded_ = false;
    bool failuresOpen_ = false;
    // The error whose "Details" the user left open; they open again wherever that same error
    // is shown, and close for another.
    std::optional<std::pair<std::string, std::optional<std::string>>> detailsOpenFor_;
    // Bumped when the tab disappears: the appearance work of an earlier showing stops.
    std::uint64_t appearance_ = 0;

    QTimer rebuildTimer_;
    unsigned dirty_ = 0;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    // One holder per section, in order; a section laid out again replaces its holder's child.
    std::vector<QWidget*> holders_;
    QPointer<QDialog> sheet_;
};

}  // namespace zentor
