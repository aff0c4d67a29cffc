/*
 * Draws a verdict kind as a capsule holding a symbol and a text. The kind picks the symbol, the
 * default text and, through the theme handed to paint, the tone that colours them. sizeFor adds up
 * the same paddings, symbol side and spacing that paint lays out from left to right, so a change
 * to one must be made in the other. setVerdict stores the new values before refreshing, because
 * the accessible name and symbol property are read from them.
 */
#include "Zentor/look/VerdictPill.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "ZentorCore/rank/RankModel.h"

#include <cmath>

namespace zentor {

namespace {

constexpr double pillSymbolSide = 9;
constexpr double pillSpacing = 4;
constexpr double pillHorizontalPadding = 8;
constexpr double pillVerticalPadding = 3;

QFont pillFont() { return pixelFont(11, QFont::DemiBold); }

}  // namespace

VerdictPill::VerdictPill(VerdictKind kind, std::optional<std::string> title, QWidget* parent)
    : LookWidget(parent), kind_(kind), title_(std::move(title)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void VerdictPill::setVerdict(VerdictKind kind, std::optional<std::string> title) {
    kind_ = kind;
    title_ = std::move(title);
    refresh();
    // A new kind or title can change the width, so the layout has to ask for sizeHint again.
    updateGeometry();
    update();
}

std::string VerdictPill::symbol(VerdictKind kind) {
    switch (kind) {
        case VerdictKind::behind: return "arrow.down";
        case VerdictKind::lowShare: return "circle.lefthalf.filled";
        case VerdictKind::leading: return "checkmark";
        case VerdictKind::noData: return "questionmark";
    }
    return "questionmark";
}

// In shownText the parameter called title hides the function of that name, so the default text is
// reached through this method.
std::string VerdictPill::label(VerdictKind kind) { return title(kind); }

QString VerdictPill::shownText(VerdictKind kind, const std::optional<std::string>& title) {
    // A title that is present but empty is shown as it is; the default stands in only when there
    // is none.
    return QString::fromStdString(title ? *title : label(kind));
}

QSize VerdictPill::sizeFor(VerdictKind kind, const std::optional<std::string>& title) {
    const QFontMetricsF metrics(pillFont());
    const double width =
        pillSymbolSide + pillSpacing + metrics.horizontalAdvance(shownText(kind, title)) + 2 * pillHorizontalPadding;
    const double height = std::max(metrics.height(), pillSymbolSide) + 2 * pillVerticalPadding;
    // Rounded up so the text is not cut: a text 40.3 wide gives 9 + 4 + 40.3 + 16 = 69.3, so the
    // pill is 70 wide.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

void VerdictPill::paint(QPainter& painter, const QRect& rect, VerdictKind kind, const std::optional<std::string>& title,
                        const LookTheme& theme, const std::optional<QColor>& backdrop) {
    const VerdictTone& tone = theme.tone(kind);
    const QSize size = sizeFor(kind, title);
    // Dividing by 2.0 keeps the half pixel: a pill 20 high in a rect 25 high starts 2.5 below the
    // top.
    const QRectF pill(rect.left(), rect.top() + (rect.height() - size.height()) / 2.0, size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The backdrop must come first: both fills cover the same shape, and drawn second it would lie
    // over the tone.
    if (backdrop) LookPainting::fillCapsule(painter, pill, *backdrop);
    LookPainting::fillCapsule(painter, pill, tone.soft);
    const double centreY = pill.center().y();
    Symbols::paint(
        painter, symbol(kind),
        QRectF(pill.left() + pillHorizontalPadding, centreY - pillSymbolSide / 2, pillSymbolSide, pillSymbolSide),
        tone.text);
    painter.setFont(pillFont());
    painter.setPen(tone.text);
    // With the pill's left edge at 0, the symbol spans 8 to 17 and the text starts at 21.
    const double textLeft = pill.left() + pillHorizontalPadding + pillSymbolSide + pillSpacing;
    painter.drawText(QRectF(textLeft, pill.top(), pill.right() - textLeft, pill.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shownText(kind, title));
    painter.restore();
}

QSize VerdictPill::sizeHint() const { return sizeFor(kind_, title_); }

void VerdictPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), kind_, title_, theme());
}

void VerdictPill::refresh() {
    setAccessibleName(shownText(kind_, title_));
    setProperty(Symbols::property, QString::fromStdString(symbol(kind_)));
}

}  // namespace zentor
