#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>

namespace zentor::test {

// Keeps a grab as test output to look at: "<folder>/<name>.png" beside the test binary, so it
// lands in the build tree whichever folder the test runs from. Returns whether it was written.
inline bool keepGrabIn(const QString& folder, const QImage& image, const QString& name) {
    QDir dir(QCoreApplication::applicationDirPath());
    if (image.isNull() || !dir.mkpath(folder)) return false;
    return image.save(dir.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

}  // namespace zentor::test
