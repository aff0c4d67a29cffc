#pragma once

#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "app/helpers/GrabOutput.h"
#include "app/look/LookGrab.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zentor::test {

// Every look in both schemes, for grabs.
struct LookScheme {
    AppLook look;
    ColorScheme scheme;

    std::string name() const { return AppLooks::rawValue(look) + (scheme == ColorScheme::light ? "-light" : "-dark"); }
};

inline const std::vector<LookScheme>& everyLookScheme() {
    static const std::vector<LookScheme> all = {
        {AppLook::calm, ColorScheme::light},    {AppLook::calm, ColorScheme::dark},
        {AppLook::bold, ColorScheme::light},    {AppLook::bold, ColorScheme::dark},
        {AppLook::classic, ColorScheme::light}, {AppLook::classic, ColorScheme::dark},
    };
    return all;
}

// Keeps a grab to look at, under "grabs".
inline void keepGrab(const QImage& image, const std::string& name) {
    keepGrabIn(QStringLiteral("grabs"), image, QString::fromStdString(name));
}

// A widget in a window of a width and scheme, laid out at the height its width needs.
struct Host {
    QWidget window;
    QWidget* child;

    Host(QWidget* widget, int width, ColorScheme scheme = ColorScheme::light) : child(widget) {
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(widget);
        column->addStretch(1);
        window.setPalette(QPalette(grabBackground(scheme)));
        window.setAutoFillBackground(true);
        window.resize(width, 300);
        window.show();
        column->activate();
        window.resize(width, std::max(1, column->heightForWidth(width)));
        column->activate();
    }
};

}  // namespace zentor::test
