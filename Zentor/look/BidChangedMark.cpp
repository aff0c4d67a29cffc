#include "Zentor/look/BidChangedMark.h"

#include <QFontMetrics>
#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "ZentorCore/bids/BidMarkText.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor {

namespace {

QFont bidMarkFont() {
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace

BidChangedMark::BidChangedMark(BidChangeEntry entry, bool compact, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), compact_(compact) {
    setToolTip(help(entry_));
    setAccessibleName(title(entry_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString BidChangedMark::title(const BidChangeEntry& entry) {
    return entry.isTest ? QStringLiteral("Test bid") : QStringLiteral("Bid changed");
}

QColor BidChangedMark::tint(const BidChangeEntry& entry) {
    return entry.isTest ? PlainColors::orange() : PlainColors::blue();
}

QString BidChangedMark::help(const BidChangeEntry& entry) {
    std::optional<std::string> oldBid;
    if (entry.oldBid) oldBid = formatMoney(entry.oldBid->amount, entry.oldBid->currency);
    const std::string newBid = formatMoney(entry.newBid.amount, entry.newBid.currency);
    return QString::fromStdString(BidMarkText::help(entry, oldBid, newBid));
}

QSize BidChangedMark::capsuleSize(const BidChangeEntry& entry) {
    const QFontMetrics metrics(bidMarkFont());
    return {metrics.horizontalAdvance(title(entry)) + 12, metrics.height() + 2};
}

void BidChangedMark::paint(QPainter& painter, const QRect& rect, const BidChangeEntry& entry) {
    const QSize size = capsuleSize(entry);
    if (rect.width() < size.width()) {
        // A cell too narrow for the words shows the compact form rather than cut words.
        if (rect.width() >= compactSide)
            Symbols::paint(painter, "pencil.circle.fill",
                           QRectF(rect.left(), rect.center().y() - compactSide / 2.0, compactSide, compactSide),
                           tint(entry));
        return;
    }
    const QRect capsule(rect.left(), rect.center().y() - size.height() / 2, size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    LookPainting::fillCapsule(painter, capsule, LookPainting::withOpacity(tint(entry), 0.15));
    painter.setFont(bidMarkFont());
    painter.setPen(tint(entry));
    painter.drawText(capsule, Qt::AlignCenter, title(entry));
    painter.restore();
}

QSize BidChangedMark::sizeHint() const {
    if (compact_) return {compactSide, compactSide};
    return capsuleSize(entry_);
}

void BidChangedMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (compact_) {
        Symbols::paint(painter, "pencil.circle.fill", QRectF(rect()), tint(entry_));
        return;
    }
    paint(painter, rect(), entry_);
}

}  // namespace zentor
