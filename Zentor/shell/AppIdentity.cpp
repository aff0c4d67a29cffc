#include "Zentor/shell/AppIdentity.h"

#include <QApplication>
#include <QString>

namespace zentor::AppIdentity {

QIcon icon() { return QIcon(QString::fromLatin1(iconResource)); }

void apply(const BundleInfo& bundle) {
    QApplication::setApplicationName(QString::fromStdString(bundle.displayName));
    QApplication::setApplicationDisplayName(QString::fromStdString(bundle.displayName));
    QApplication::setApplicationVersion(QString::fromStdString(bundle.version));
    QApplication::setOrganizationDomain(QStringLiteral("vantiro.app"));
    QGuiApplication::setDesktopFileName(QString::fromStdString(bundle.identifier));
    QApplication::setWindowIcon(icon());
}

}  // namespace zentor::AppIdentity
