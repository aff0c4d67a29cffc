#pragma once

#include <string>
#include <vector>

#include <QDir>
#include <QImage>

#include "Zentor/look/AppLook.h"

namespace zentor::test {

// Every look in both schemes, for grabs.
struct LookScheme {
    AppLook look;
    ColorScheme scheme;

    std::string name() const {
        return AppLooks::rawValue(look) + (scheme == ColorScheme::light ? "-light" : "-dark");
    }
};

inline const std::vector<LookScheme>& everyLookScheme() {
    static const std::vector<LookScheme> all = {
        {AppLook::calm, ColorScheme::light},    {AppLook::calm, ColorScheme::dark},
        {AppLook::bold, ColorScheme::light},    {AppLook::bold, ColorScheme::dark},
        {AppLook::classic, ColorScheme::light}, {AppLook::classic, ColorScheme::dark},
    };
    return all;
}

// Keeps a grab beside the test output (grabs/<name>.png under the working folder) to look at.
inline void keepGrab(const QImage& image, const std::string& name) {
    QDir().mkpath(QStringLiteral("grabs"));
    image.save(QStringLiteral("grabs/%1.png").arg(QString::fromStdString(name)));
}

}  // namespace zentor::test
