#pragma once

#include <QImage>
#include <QString>

#include "app/helpers/GrabOutput.h"

namespace zentor::test {

// Saves a grab where a person can look at it after the run, under "bid-grabs", named for the
// sheet and look.
inline bool saveBidGrab(const QImage& image, const QString& name) {
    return keepGrabIn(QStringLiteral("bid-grabs"), image, name);
}

}  // namespace zentor::test
