/*
 * Builds a fixed-size dialog with two blank pages; the pages, the tab widget and the layout all
 * hang on Qt parents, so deleting the dialog frees them.
 */
#include "Zentor/shell/SettingsDialog.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zentor {

SettingsDialog::SettingsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(560, 520);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(new QWidget(tabs_), QStringLiteral("General"));
    tabs_->addTab(new QWidget(tabs_), QStringLiteral("RevenueCat"));
    layout->addWidget(tabs_);
}

}  // namespace zentor
