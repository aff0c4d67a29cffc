#include "Zentor/rank/BoldVerdictChip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Zentor/look/ViewParts.h"
#include "ZentorCore/rank/BoldCardText.h"

#include <cmath>

namespace zentor {

namespace {

constexpr double chipSwatch = 9;
constexpr double chipSpacing = 5;

QFont chipCountFont() { return pixelFont(12.5, QFont::Bold); }
QFont chipNameFont() { return pixelFont(12); }

}  // namespace

BoldVerdictChip::BoldVerdictChip(VerdictKind kind, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), theme_(AppLooks::theme(AppLook::bold, ColorScheme::light)) {
    setObjectName(QString::fromStdString("verdictChip." + rawValue(kind)));
    setAccessibleName(QString::fromStdString(BoldCardText::chipName(kind)));
    // On a narrow card the name gives way (ending in an ellipsis); swatch and count stay whole.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void BoldVerdictChip::setState(std::int64_t count, bool on, const LookTheme& theme) {
    count_ = count;
    on_ = on;
    theme_ = theme;
    setAccessibleDescription(on ? QStringLiteral("selected") : QString());
    updateGeometry();
    update();
}

QSize BoldVerdictChip::sizeFor(const QString& name) const {
    const QFontMetricsF count(chipCountFont());
    const QFontMetricsF nameMetrics(chipNameFont());
    const double width = chipSwatch + chipSpacing + count.horizontalAdvance(QString::number(count_)) + chipSpacing +
                         nameMetrics.horizontalAdvance(name);
    return {static_cast<int>(std::ceil(width)),
            static_cast<int>(std::ceil(std::max(count.height(), nameMetrics.height())))};
}

QSize BoldVerdictChip::sizeHint() const { return sizeFor(QString::fromStdString(BoldCardText::chipName(kind_))); }

// Room for the swatch, the count and an ellipsis in place of the name.
QSize BoldVerdictChip::minimumSizeHint() const { return sizeFor(QStringLiteral("\u2026")); }

void BoldVerdictChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(faceOpacity());
    const double middle = height() / 2.0;

    QPainterPath swatch;
    swatch.addRoundedRect(QRectF(0, middle - chipSwatch / 2, chipSwatch, chipSwatch), 2.5, 2.5);
    painter.fillPath(swatch, theme_.tone(kind_).fill);

    double x = chipSwatch + chipSpacing;
    const QString count = QString::number(count_);
    painter.setFont(chipCountFont());
    painter.setPen(palette().color(QPalette::WindowText));
    const double countWidth = QFontMetricsF(chipCountFont()).horizontalAdvance(count);
    painter.drawText(QRectF(x, 0, countWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, count);
    x += countWidth + chipSpacing;

    painter.setFont(chipNameFont());
    painter.setPen(theme_.text2);
    const double room = std::max(0.0, width() - x);
    const QString name = QFontMetricsF(chipNameFont())
                             .elidedText(QString::fromStdString(BoldCardText::chipName(kind_)), Qt::ElideRight, room);
    painter.drawText(QRectF(x, 0, room + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, name);
}

}  // namespace zentor
