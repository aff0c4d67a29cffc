#pragma once

#include <QImage>
#include <QString>

#include "app/helpers/GrabOutput.h"

namespace zentor::test {

// Keeps a grab as test output to look at, under "bold-grabs". Returns whether it was written.
inline bool keepBoldGrab(const QImage& image, const QString& name) {
    return keepGrabIn(QStringLiteral("bold-grabs"), image, name);
}

}  // namespace zentor::test
