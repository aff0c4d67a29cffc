#include "Zentor/look/widgets/LineLimitedLabel.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "Zentor/look/widgets/WrappedText.h"

#include <algorithm>
#include <cmath>

namespace zentor {

LineLimitedLabel::LineLimitedLabel(int maxLines, Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent), maxLines_(std::max(0, maxLines)), mode_(mode) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void LineLimitedLabel::setMaxLines(int maxLines) {
    maxLines = std::max(0, maxLines);
    if (maxLines == maxLines_) return;
    maxLines_ = maxLines;
    updateGeometry();
    update();
}

bool LineLimitedLabel::elided() const {
    return wrapText(text(), font(), contentsRect().width(), maxLines_, mode_).elided;
}

int LineLimitedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int textWidth = width - margins.left() - margins.right();
    // An empty text still keeps the height of one line.
    const QString shown = text().isEmpty() ? QStringLiteral(" ") : text();
    return wrapText(shown, font(), textWidth, maxLines_, mode_).height + margins.top() + margins.bottom();
}

QSize LineLimitedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Rounded up: a width a fraction short of the text's would wrap its last word.
    const int width =
        static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize LineLimitedLabel::minimumSizeHint() const {
    // Narrow enough to leave room to its neighbours; its height follows the width it gets.
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * 8 + margins.left() + margins.right(),
            wrapText(QStringLiteral(" "), font(), 1).height + margins.top() + margins.bottom()};
}

bool LineLimitedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // The whole text, only when part of it is hidden.
        auto* help = static_cast<QHelpEvent*>(event);
        if (elided()) {
            QToolTip::showText(help->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QLabel::event(event);
}

void LineLimitedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const WrappedText wrapped = wrapText(text(), font(), area.width(), maxLines_, mode_);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, wrapped.shown());
}

}  // namespace zentor
