#pragma once

#include <QDir>
#include <QImage>
#include <QString>

namespace zentor::test {

// Keeps a grab as test output to look at: "bold-grabs/<name>.png" under the test's working
// folder (the build's tests folder). Returns whether it was written.
inline bool keepBoldGrab(const QImage& image, const QString& name) {
    QDir folder(QDir::current());
    if (!folder.mkpath(QStringLiteral("bold-grabs"))) return false;
    return image.save(folder.filePath(QStringLiteral("bold-grabs/%1.png").arg(name)));
}

}  // namespace zentor::test
