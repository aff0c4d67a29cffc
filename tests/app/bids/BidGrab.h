#pragma once

#include <QDir>
#include <QImage>
#include <QString>

namespace zentor::test {

// Saves a grab where a person can look at it after the run: a folder beside the test's
// working directory, named for the sheet and look.
inline bool saveBidGrab(const QImage& image, const QString& name) {
    QDir folder(QDir::current());
    folder.mkpath(QStringLiteral("bid-grabs"));
    return !image.isNull() && image.save(folder.filePath(QStringLiteral("bid-grabs/") + name + QStringLiteral(".png")));
}

}  // namespace zentor::test
