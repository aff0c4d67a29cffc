#include "Zentor/bids/RaiseSentenceDelegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include "Zentor/bids/BidPreviewModel.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/ViewParts.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

constexpr int sentenceTopPad = 9;
constexpr int sentenceSpacing = 6;
constexpr int sentenceTopGap = 8;
constexpr int sentenceBarGap = 10;
constexpr int sentenceBarHeight = 12;
constexpr int sentenceBarMinWidth = 80;
constexpr int sentenceNoteLines = 2;
constexpr int sentenceDetailLines = 2;
constexpr double sentenceNoteSize = 11.5;

QFont sentenceKeywordFont() { return pixelFont(13.5, QFont::Bold); }
QFont sentenceDetailFont() { return pixelFont(11); }
QFont sentenceAmountsFont() { return pixelFont(12); }
QFont sentenceAmountsBoldFont() { return pixelFont(12, QFont::Bold); }
QFont sentencePillFont() { return pixelFont(11.5, QFont::DemiBold); }

const QString sentenceArrowText = QStringLiteral(" \u2192 ");

int sentenceAmountsWidth(const RaiseRowDisplay& row) {
    return BidCellPainting::textWidth(sentenceAmountsFont(), row.amounts.oldBid + sentenceArrowText) +
           BidCellPainting::textWidth(sentenceAmountsBoldFont(), row.amounts.newBid);
}

QSize sentencePillSize(const RaiseRowDisplay& row) {
    const QFontMetrics metrics(sentencePillFont());
    return {metrics.horizontalAdvance(row.change.amount) + 16, metrics.height() + 4};
}

int sentenceBarRowHeight() {
    return std::max({sentenceBarHeight, QFontMetrics(sentenceAmountsBoldFont()).height(),
                     QFontMetrics(sentencePillFont()).height() + 4});
}

}  // namespace

RaiseSentenceDelegate::RaiseSentenceDelegate(const RaisePreviewModel& model, QObject* parent)
    : PreviewRowDelegate(parent), model_(model) {}

RaiseSentenceDelegate::Parts RaiseSentenceDelegate::parts(const RaiseRowDisplay& row, int width) const {
    Parts shown;
    shown.keywordWidth = measures_.advance(row.keyword, sentenceKeywordFont());
    const QSize cap = BidCellPainting::capSize(row.cap, style_.capTagSize);
    shown.detailWidth =
        std::max(1, width - shown.keywordWidth - sentenceTopGap - (cap.isEmpty() ? 0 : cap.width() + sentenceTopGap));
    shown.top = std::max({QFontMetrics(sentenceKeywordFont()).height(),
                          measures_.height(row.detail, sentenceDetailFont(), shown.detailWidth, sentenceDetailLines),
                          cap.height()});
    if (row.recentNote)
        shown.note =
            BidCellPainting::recentNoteHeight(*row.recentNote, sentenceNoteLines, sentenceNoteSize, width, measures_);
    if (row.hasBar) shown.bar = sentenceBarRowHeight();
    return shown;
}

int RaiseSentenceDelegate::rowHeight(const QModelIndex& index, int width) const {
    const RaiseRowDisplay& row = model_.shownRows().at(static_cast<std::size_t>(index.row()));
    const Parts shown = parts(row, width);
    int height = sentenceTopPad + shown.top;
    if (shown.note > 0) height += sentenceSpacing + shown.note;
    if (shown.bar > 0) height += sentenceSpacing + shown.bar;
    // The hairline closes the row.
    return height + sentenceSpacing + 1;
}

void RaiseSentenceDelegate::paintBarRow(QPainter& painter, const QRect& rect, const RaiseRowDisplay& row) const {
    const QSize pill = sentencePillSize(row);
    const int amounts = sentenceAmountsWidth(row);
    const int barWidth = std::max(sentenceBarMinWidth, rect.width() - amounts - pill.width() - 2 * sentenceBarGap);
    const double scale = model_.barScale();
    const QRectF bar(rect.left(), rect.top() + (rect.height() - sentenceBarHeight) / 2.0, barWidth, sentenceBarHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(bar, sentenceBarHeight / 2.0, sentenceBarHeight / 2.0);
    painter.setClipPath(track);
    painter.fillRect(bar, style_.theme.track);
    painter.fillRect(
        QRectF(bar.left(), bar.top(), bar.width() * std::clamp(row.newAmount / scale, 0.0, 1.0), sentenceBarHeight),
        style_.theme.accent);
    painter.fillRect(
        QRectF(bar.left(), bar.top(), bar.width() * std::clamp(row.oldAmount / scale, 0.0, 1.0), sentenceBarHeight),
        style_.theme.text3);
    painter.restore();

    // The amounts: the old bid in text2, the arrow in text3, the new bid bold.
    painter.save();
    int x = static_cast<int>(bar.right()) + sentenceBarGap;
    const auto drawPiece = [&](const QString& text, const QFont& font, const QColor& color) {
        const int width = BidCellPainting::textWidth(font, text);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QRect(x, rect.top(), width, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += width;
    };
    drawPiece(row.amounts.oldBid, sentenceAmountsFont(), style_.theme.text2);
    drawPiece(sentenceArrowText, sentenceAmountsFont(), style_.theme.text3);
    drawPiece(row.amounts.newBid, sentenceAmountsBoldFont(), style_.text);

    const VerdictTone& tone = row.change.direction == BidDirection::lowered ? style_.theme.warn : style_.theme.good;
    const QRectF box(x + sentenceBarGap, rect.top() + (rect.height() - pill.height()) / 2.0, pill.width(),
                     pill.height());
    painter.setRenderHint(QPainter::Antialiasing);
    LookPainting::fillCapsule(painter, box, tone.soft);
    painter.setFont(sentencePillFont());
    painter.setPen(tone.text);
    painter.drawText(box, Qt::AlignCenter, row.change.amount);
    painter.restore();
}

void RaiseSentenceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const RaiseRowDisplay& row = model_.shownRows().at(static_cast<std::size_t>(index.row()));
    const QRect area = option.rect;
    const Parts shown = parts(row, area.width());
    painter->save();
    painter->setClipRect(area);
    int y = area.top() + sentenceTopPad;

    // The top line, its parts at the top: keyword, detail, and the limit at the trailing edge.
    painter->setFont(sentenceKeywordFont());
    painter->setPen(row.skipped ? style_.theme.text2 : style_.text);
    painter->drawText(QRect(area.left(), y, shown.keywordWidth, shown.top), Qt::AlignLeft | Qt::AlignTop, row.keyword);
    BidCellPainting::paintLines(
        *painter, QRect(area.left() + shown.keywordWidth + sentenceTopGap, y, shown.detailWidth, shown.top), row.detail,
        sentenceDetailFont(), style_.theme.text2, sentenceDetailLines);
    const QSize cap = BidCellPainting::capSize(row.cap, style_.capTagSize);
    if (!cap.isEmpty()) {
        BidCellPainting::paintCap(*painter, QRect(area.right() + 1 - cap.width(), y, cap.width(), cap.height()),
                                  row.cap, row.capAtCeiling, style_, false);
    }
    y += shown.top;

    if (row.recentNote) {
        y += sentenceSpacing;
        BidCellPainting::paintRecentNote(*painter, QRect(area.left(), y, area.width(), shown.note), *row.recentNote,
                                         sentenceNoteLines, sentenceNoteSize, style_.warn);
        y += shown.note;
    }
    if (row.hasBar) {
        y += sentenceSpacing;
        paintBarRow(*painter, QRect(area.left(), y, area.width(), shown.bar), row);
    }
    painter->fillRect(QRect(area.left(), area.bottom(), area.width(), 1), style_.theme.hairline);
    painter->restore();
}

bool RaiseSentenceDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (!event || !view || !index.isValid() || event->type() != QEvent::ToolTip)
        return PreviewRowDelegate::helpEvent(event, view, option, index);
    const RaiseRowDisplay& row = model_.shownRows().at(static_cast<std::size_t>(index.row()));
    const Parts shown = parts(row, option.rect.width());
    const int noteTop = option.rect.top() + sentenceTopPad + shown.top + sentenceSpacing;
    if (row.recentNote && event->pos().y() >= noteTop && event->pos().y() < noteTop + shown.note) {
        QToolTip::showText(event->globalPos(), *row.recentNote, view->viewport());
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

}  // namespace zentor
