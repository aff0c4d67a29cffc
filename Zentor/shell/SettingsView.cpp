/*
 * Shows the general and RevenueCat settings as two tabs and keeps the chosen one in the stored
 * defaults. Choosing a tab writes its tag, and showing the window reads the tag back; selecting_
 * keeps the reading from setting off a write. Index 0 means General and index 1 RevenueCat
 * throughout, so the order of the addTab calls has to match the other methods.
 */
#include "Zentor/shell/SettingsView.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/revenuecat/RevenueCatSettingsView.h"
#include "Zentor/settings/GeneralSettingsView.h"
#include "Zentor/settings/model/AppSettings.h"

namespace zentor {

// The store comes from the look choice when there is one, so that both work on the same defaults;
// otherwise the standard store is used.
SettingsView::SettingsView(AppModel* model, LookChoice* look, SupportModel* support, QWidget* parent)
    : QDialog(parent), look_(look), defaults_(look != nullptr ? look->defaults() : ObservableDefaults::standard()) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Settings"));
    setFixedSize(560, 520);

    tabs_ = new QTabWidget();
    const AppLook current = look_ ? look_->look() : AppLook::calm;
    general_ = new GeneralSettingsView(model, defaults_, current, support, tabs_);
    revenueCat_ = new RevenueCatSettingsView(model, current, tabs_);
    tabs_->addTab(general_, QStringLiteral("General"));
    tabs_->addTab(revenueCat_, QStringLiteral("RevenueCat"));
    general_->setProperty(Symbols::property, QString::fromLatin1(generalSymbol));
    revenueCat_->setProperty(Symbols::property, QString::fromLatin1(revenueCatSymbol));
    tintTabSymbols();

    root_ = new LookRoot(look_, tabs_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(root_);

    // Connected after the tabs are added: adding the first tab already emits currentChanged, which
    // would overwrite the stored tag with General before it was read.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (selecting_) return;
        defaults_->set(settings_keys::settingsTab, index == 1 ? revenueCatTag : generalTag);
    });
    if (look_) {
        connect(look_, &LookChoice::lookChanged, general_, &GeneralSettingsView::setLook);
        connect(look_, &LookChoice::lookChanged, revenueCat_, &RevenueCatSettingsView::setLook);
    }
    selectStoredTab();
}

std::string SettingsView::tab() const { return tabs_->currentIndex() == 1 ? revenueCatTag : generalTag; }

// Selects again on each showing, because another screen may have stored a different tag since the
// dialog was made.
void SettingsView::showEvent(QShowEvent* event) {
    selectStoredTab();
    tintTabSymbols();
    QDialog::showEvent(event);
}

void SettingsView::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The tint is fixed when an icon is made, so a new palette needs new icons.
    if (event->type() == QEvent::PaletteChange) tintTabSymbols();
}

// The theme's symbols come in a fixed grey that vanishes on a dark palette: the tabs' symbols
// are drawn in the tabs' own text colour.
void SettingsView::tintTabSymbols() {
    const QColor text = tabs_->tabBar()->palette().color(QPalette::WindowText);
    tabs_->setTabIcon(0, Symbols::tinted(generalSymbol, text));
    tabs_->setTabIcon(1, Symbols::tinted(revenueCatSymbol, text));
}

// A missing value, one that is not text and an unknown tag all lead to tab 0. The type is tested
// before the text is taken out.
void SettingsView::selectStoredTab() {
    const auto stored = defaults_->value(settings_keys::settingsTab);
    const bool revenueCat = stored && stored->is_string() && stored->get<std::string>() == revenueCatTag;
    // Showing the stored tab writes nothing; an unknown tag stays as it is.
    selecting_ = true;
    tabs_->setCurrentIndex(revenueCat ? 1 : 0);
    selecting_ = false;
}

}  // namespace zentor
