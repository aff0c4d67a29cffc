#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>

#include "Zentor/shell/AppIdentity.h"
#include "ZentorCore/platform/BundleInfo.h"

#include <gtest/gtest.h>

namespace zentor::test {
namespace {

// How much of an image is drawn (not transparent), from 0 to 1.
double coverage(const QImage& image) {
    qint64 drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return double(drawn) / (double(image.width()) * image.height());
}

TEST(AppIdentity, TiesTheWindowsToTheDesktopEntryAndGivesThemTheIcon) {
    ASSERT_TRUE(QFile::exists(QString::fromLatin1(AppIdentity::iconResource))) << "the icon is built in";
    AppIdentity::apply(BundleInfo::current());
    EXPECT_EQ(QGuiApplication::desktopFileName(), "app.vantiro.Vantiro");
    EXPECT_EQ(QApplication::applicationDisplayName(), "Vantiro");
    // Drawn at the sizes a panel and a launcher show: a tile that fills most of the square.
    for (const int size : {16, 256}) {
        const QImage image =
            QApplication::windowIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size)) << size;
        EXPECT_GT(coverage(image), 0.7) << size;
    }
}

}  // namespace
}  // namespace zentor::test
