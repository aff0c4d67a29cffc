#include <QApplication>

#include "ZentorCore/platform/CurlTransport.h"

#include <gtest/gtest.h>

// The app suites need a running Qt application for timers, queued calls and widgets.
// They run on the offscreen platform so no display is needed.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    zentor::curlGlobalInit();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
