#pragma once

#include <QColor>
#include <QString>

class QToolButton;
class QWidget;

namespace zentor {

// A borderless button whose title reads like a link: plain text on one line in `color`
// (the palette's link colour when it is invalid).
QToolButton* makeLinkButton(const QString& title, QWidget* parent, const QColor& color = {});

}  // namespace zentor
