#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/CurlTransport.h"

int main(int argc, char* argv[]) {
    // libcurl must be set up once before any thread can use it.
    zentor::curlGlobalInit();

    QApplication app(argc, argv);
    const zentor::BundleInfo bundle = zentor::BundleInfo::current();
    QApplication::setApplicationName(QString::fromStdString(bundle.displayName));
    QApplication::setApplicationVersion(QString::fromStdString(bundle.version));
    QApplication::setOrganizationDomain(QStringLiteral("vantiro.app"));

    QMainWindow window;
    window.setWindowTitle(QString::fromStdString(bundle.displayName));
    window.resize(1440, 900);
    window.setMinimumSize(1100, 640);
    auto* placeholder = new QLabel(QStringLiteral("Connect your Apple Ads account to get started."));
    placeholder->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(placeholder);
    window.show();
    return QApplication::exec();
}
