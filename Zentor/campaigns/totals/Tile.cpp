/*
 * Builds a tile from a value label over a caption label and paints the rounded background behind
 * them. All colours come from colors(), given the tone, the size and the palette. The background
 * is looked up at each paint, while text colours are stored in the labels, so applyColors has to
 * run at construction and again after a palette change.
 */
#include "Zentor/campaigns/totals/Tile.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/LoadingValue.h"
#include "Zentor/look/AppLook.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

// The static is set up at the first call, so the returned reference stays valid for later callers.
const QColor& lossRed() {
    static const QColor red = LookPainting::withOpacity(PlainColors::red(), 0.75);
    return red;
}

Tile::Tile(const TotalsTile& tile, bool large, QWidget* parent) : QWidget(parent), tile_(tile), large_(large) {
    setObjectName(QString::fromStdString(tile.id));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(1);
    const int horizontal = large ? 12 : 9;
    const int vertical = large ? 7 : 5;
    column->setContentsMargins(horizontal, vertical, horizontal, vertical);

    // The value and the loading indicator share a cell, so a placeholder keeps the value's size.
    auto* valueCell = new QGridLayout;
    valueCell->setContentsMargins(0, 0, 0, 0);
    value_ = plainLabel(tile.value, this);
    value_->setObjectName(QStringLiteral("value"));
    value_->setFont(large ? pixelFont(17, QFont::DemiBold) : pixelFont(12, QFont::Medium));
    valueCell->addWidget(value_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    if (tile.isPlaceholder) {
        // Made after the value label, so it is stacked above it in the shared cell.
        auto* loading = new LoadingValue(this);
        valueCell->addWidget(loading, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    column->addLayout(valueCell);

    label_ = plainLabel(tile.label, this);
    label_->setObjectName(QStringLiteral("label"));
    label_->setFont(pixelFont(10));
    column->addWidget(label_);
    // Takes the extra height when the row is taller than this tile, which keeps value and label
    // together at the top.
    column->addStretch(1);

    setMinimumWidth(large ? 96 : 62);
    // As wide as its content; as tall as the row of its group allows.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setToolTip(QString::fromStdString(tile.help));
    // Comes last because it writes to both labels.
    applyColors();
}

// Depends on its arguments alone, not on a tile. The good and warn colours are those of the
// classic look in the palette's colour scheme, whatever look is active.
Tile::Colors Tile::colors(TotalsTile::Tone tone, bool large, const QPalette& palette) {
    using Tone = TotalsTile::Tone;
    const QColor secondary = palette.color(QPalette::PlaceholderText);
    const QColor pale = LookPainting::withOpacity(secondary, large ? 0.10 : 0.07);
    const LookTheme classic = AppLooks::theme(AppLook::classic, colorSchemeOf(palette));
    switch (tone) {
        case Tone::neutral: return {palette.color(QPalette::WindowText), pale};
        case Tone::muted: return {secondary, pale};
        case Tone::good: return {classic.good.fill, LookPainting::withOpacity(classic.good.fill, 0.13)};
        case Tone::warn: return {classic.warn.fill, LookPainting::withOpacity(classic.warn.fill, 0.13)};
        case Tone::bad: return {lossRed(), LookPainting::withOpacity(lossRed(), 0.13)};
    }
    // Reached only by a tone that no case names, which is then drawn as neutral.
    return {palette.color(QPalette::WindowText), pale};
}

// The horizontal policy is Fixed, so the hint is the width a layout gives. A small tile whose
// content needs 48 reports 62; one that needs 80 keeps 80.
QSize Tile::sizeHint() const { return QWidget::sizeHint().expandedTo(minimumSize()); }

void Tile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = large_ ? 10 : 8;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, colors(tile_.tone, large_, palette()).background);
}

void Tile::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only the labels need this, as paintEvent reads the palette afresh.
    if (event->type() == QEvent::PaletteChange) applyColors();
}

void Tile::applyColors() {
    const Colors shown = colors(tile_.tone, large_, palette());
    // A placeholder's value keeps its room but is not seen.
    setTextColor(value_, tile_.isPlaceholder ? QColor(Qt::transparent) : shown.value);
    setTextColor(label_, palette().color(QPalette::PlaceholderText));
}

}  // namespace zentor
