/*
 * Small building steps that views share: the functions set up a font, label, scroll area or
 * palette and keep nothing between calls. A widget made here belongs to the parent it is given, or
 * to the caller when there is none.
 */
#include "Zentor/look/ViewParts.h"

#include <QLabel>
#include <QPalette>
#include <QScrollArea>

#include "ZentorCore/platform/BundleInfo.h"

#include <cmath>

namespace zentor {

QFont pixelFont(double size, QFont::Weight weight) {
    QFont font;
    // Halves round away from zero: 12.5 gives 13.
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(weight);
    return font;
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The format comes before the text, so the text never passes through QLabel's default guessing
    // between plain and rich.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* plainLabel(const std::string& text, QWidget* parent) {
    return plainLabel(QString::fromStdString(text), parent);
}

QScrollArea* verticalScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the content's width, and so its wrapping.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return scroll;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

std::string appDisplayName() {
    const BundleInfo bundle = BundleInfo::current();
    return bundle.displayName.empty() ? std::string("App") : bundle.displayName;
}

}  // namespace zentor
