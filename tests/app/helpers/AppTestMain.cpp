#include <QApplication>
#include <QSettings>
#include <QString>

#include "ZentorCore/platform/CurlTransport.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

// The app suites need a running Qt application for timers, queued calls and widgets.
// They run on the offscreen platform so no display is needed.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    zentor::curlGlobalInit();
    // Qt's own settings (the file dialogs keep their last folder there) go to a folder of the
    // run, removed when it ends. Qt fixes that folder at its first use, so without this it
    // would be the temporary home of whichever test came first, made again after the test
    // removed it.
    const TempDir settingsHome;
    const QString settingsPath = QString::fromStdString(settingsHome.path().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsPath);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
