/*
 * Draws a verdict as a short text on a tinted capsule. The kind is mapped twice, to words in text
 * and to colours in colorsOf, so a new kind needs a case in both. sizeFor measures with the same
 * font that paint draws with, and paint takes its capsule from sizeFor, so the two stay in step.
 * The static methods need no widget; the widget calls them with its stored verdict and its
 * palette's colour scheme.
 */
#include "Zentor/look/VerdictBadge.h"

#include <QFontMetrics>
#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

namespace {

constexpr int badgeHorizontalInset = 8;
constexpr int badgeVerticalInset = 2;

QFont badgeFont() { return pixelFont(10, QFont::Medium); }

struct BadgeColors {
    QColor text;
    QColor background;
};

// The platform's named colours: those of the classic look.
BadgeColors colorsOf(const RankVerdict& verdict, ColorScheme scheme) {
    const LookTheme classic = AppLooks::theme(AppLook::classic, scheme);
    switch (verdict.kind()) {
        case VerdictKind::leading: return {classic.good.text, classic.good.fill};
        case VerdictKind::behind: return {classic.bad.text, classic.bad.fill};
        case VerdictKind::lowShare: return {classic.warn.text, classic.warn.fill};
        case VerdictKind::noData: return {classic.text2, classic.neutral.fill};
    }
    // Reached only when the kind holds a value outside the cases above; it then looks like noData,
    // and text falls back the same way.
    return {classic.text2, classic.neutral.fill};
}

}  // namespace

VerdictBadge::VerdictBadge(const RankVerdict& verdict, QWidget* parent) : LookWidget(parent), verdict_(verdict) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void VerdictBadge::setVerdict(const RankVerdict& verdict) {
    verdict_ = verdict;
    refresh();
    // The size policy is fixed and sizeHint depends on the verdict's text, so the layout must be
    // told to ask again; update() alone would repaint at the old size.
    updateGeometry();
    update();
}

QString VerdictBadge::text(const RankVerdict& verdict) {
    switch (verdict.kind()) {
        case VerdictKind::leading: return QStringLiteral("Leading");
        case VerdictKind::behind: return QStringLiteral("Behind");
        case VerdictKind::lowShare: return QStringLiteral("Low share");
        case VerdictKind::noData: return QStringLiteral("No data");
    }
    return QStringLiteral("No data");
}

QSize VerdictBadge::sizeFor(const RankVerdict& verdict) {
    const QFontMetrics metrics(badgeFont());
    return {metrics.horizontalAdvance(text(verdict)) + 2 * badgeHorizontalInset,
            metrics.height() + 2 * badgeVerticalInset};
}

void VerdictBadge::paint(QPainter& painter, const QRect& rect, const RankVerdict& verdict, ColorScheme scheme) {
    const QSize size = sizeFor(verdict);
    // The spare height is halved in whole pixels: a badge 17 high in a rect 30 high starts 6 below
    // the top and leaves 7 beneath. The width is the badge's own, so a narrower rect does not
    // shrink it.
    const QRect badge(rect.left(), rect.top() + (rect.height() - size.height()) / 2, size.width(), size.height());
    const BadgeColors colors = colorsOf(verdict, scheme);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    LookPainting::fillCapsule(painter, QRectF(badge), LookPainting::withOpacity(colors.background, 0.18));
    painter.setFont(badgeFont());
    painter.setPen(colors.text);
    painter.drawText(badge, Qt::AlignCenter, text(verdict));
    painter.restore();
}

QSize VerdictBadge::sizeHint() const { return sizeFor(verdict_); }

void VerdictBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRect(QPoint(0, 0), sizeFor(verdict_)), verdict_, colorSchemeOf(palette()));
}

void VerdictBadge::refresh() { setAccessibleName(text(verdict_)); }

}  // namespace zentor
