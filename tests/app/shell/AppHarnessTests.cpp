#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

// The app suites run inside a QApplication on the offscreen platform; queued work must run.
TEST(AppHarness, RunsQueuedWorkOnTheMainThread) {
    ASSERT_NE(QApplication::instance(), nullptr);
    EXPECT_EQ(QApplication::platformName(), QStringLiteral("offscreen"));
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        QApplication::quit();
    });
    QApplication::exec();
    EXPECT_TRUE(ran);
}
