#pragma once

#include <QDialog>

class QTabWidget;

namespace zentor {

// The settings window's frame: its two tabs, General and RevenueCat, 560 by 520. Their
// contents come with the settings and RevenueCat screens; for now the tabs are empty.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }

private:
    QTabWidget* tabs_ = nullptr;
};

}  // namespace zentor
