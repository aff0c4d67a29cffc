#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>

class QTabWidget;

namespace zentor {

class SupportModel;

class AppModel;
class GeneralSettingsView;
class LookChoice;
class LookRoot;
class ObservableDefaults;
class RevenueCatSettingsView;

// The settings window, 560 by 520: the General and RevenueCat tabs in the chosen look. It
// opens on the tab stored under "settingsTab" (General for any other text), so a screen can
// open a tab by storing its tag first; choosing a tab stores its tag. Escape closes it.
class SettingsView : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* generalTag = "general";
    static constexpr const char* revenueCatTag = "revenuecat";

    SettingsView(AppModel* model, LookChoice* look, SupportModel* support, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    GeneralSettingsView* general() const { return general_; }
    RevenueCatSettingsView* revenueCat() const { return revenueCat_; }
    // The tag of the selected tab.
    std::string tab() const;
    // Shows the tab stored under "settingsTab".
    void selectStoredTab();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr const char* generalSymbol = "gearshape";
    static constexpr const char* revenueCatSymbol = "chart.line.uptrend.xyaxis";

    void tintTabSymbols();

    QPointer<LookChoice> look_;
    std::shared_ptr<ObservableDefaults> defaults_;
    LookRoot* root_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    GeneralSettingsView* general_ = nullptr;
    RevenueCatSettingsView* revenueCat_ = nullptr;
    bool selecting_ = false;
};

}  // namespace zentor
