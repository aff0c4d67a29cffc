/*
 * Sizes a combo box by its current title and draws that title shortened to the room it has. Both
 * size hints pass a text width to one function, where the style adds its frame and arrow; painting
 * goes the other way, asking the style for the title's room and eliding to it. As the hint depends
 * on the selection, a change of index makes the parent layout ask again.
 */
#include "Zentor/look/widgets/FittedPicker.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace zentor {

namespace {

constexpr int shortestTitleCharacters = 4;

}  // namespace

FittedPicker::FittedPicker(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { updateGeometry(); });
}

QSize FittedPicker::sizeForTextWidth(int textWidth) const {
    // As the combo box measures itself, but for one title.
    const QFontMetrics metrics = fontMetrics();
    QSize contents(textWidth, std::max(metrics.height(), 14) + 2);
    if (!itemIcon(currentIndex()).isNull()) {
        // The gap of 4 beside the icon is taken off again in titleWidth(); the two must agree, or
        // a title at its ideal width would be elided.
        contents.rwidth() += iconSize().width() + 4;
        contents.setHeight(std::max(contents.height(), iconSize().height() + 2));
    }
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
}

QSize FittedPicker::sizeHint() const { return sizeForTextWidth(fontMetrics().boundingRect(currentText()).width()); }

QSize FittedPicker::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int shortest =
        metrics.averageCharWidth() * shortestTitleCharacters + metrics.horizontalAdvance(QChar(0x2026));
    // A title shorter than four characters and an ellipsis needs only its own width, so the
    // minimum never asks for more text room than the ideal size does.
    return sizeForTextWidth(std::min(shortest, metrics.boundingRect(currentText()).width()));
}

int FittedPicker::titleWidth() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect title = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!option.currentIcon.isNull()) title.setLeft(title.left() + option.iconSize.width() + 4);
    return std::max(0, title.width());
}

QString FittedPicker::shownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, titleWidth());
}

void FittedPicker::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Only this option's copy of the text is shortened; currentText() stays whole, so a wider
    // picker can show more again.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace zentor
