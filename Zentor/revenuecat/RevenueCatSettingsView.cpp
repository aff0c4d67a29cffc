#include "Zentor/revenuecat/RevenueCatSettingsView.h"

namespace zentor {

RevenueCatSettingsView::RevenueCatSettingsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("revenueCatSettings"));
}

}  // namespace zentor
