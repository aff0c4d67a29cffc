#include "Zentor/bids/PreviewLineDelegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "Zentor/bids/BidPreviewModel.h"
#include "Zentor/look/ViewParts.h"

#include <algorithm>

namespace zentor {

namespace {

constexpr int linePadX = 12;
constexpr int linePadY = 8;
constexpr int lineGap = 10;
constexpr int lineNoteGap = 2;

QFont lineCellFont(const PreviewCell& cell) {
    return pixelFont(cell.size, cell.strong ? QFont::DemiBold : QFont::Normal);
}

}  // namespace

PreviewLineDelegate::PreviewLineDelegate(const BidPreviewModel& model, QObject* parent)
    : PreviewRowDelegate(parent), model_(model) {}

std::vector<std::pair<int, int>> PreviewLineDelegate::places(const std::vector<PreviewCell>& cells, int width) const {
    int fixed = 0;
    for (const PreviewCell& cell : cells) fixed += cell.width;
    const int gaps = lineGap * std::max(0, static_cast<int>(cells.size()) - 1);
    const int rest = std::max(0, width - 2 * linePadX - fixed - gaps);
    std::vector<std::pair<int, int>> placed;
    placed.reserve(cells.size());
    int x = linePadX;
    for (const PreviewCell& cell : cells) {
        const int cellWidth = cell.width > 0 ? cell.width : rest;
        placed.emplace_back(x, cellWidth);
        x += cellWidth + lineGap;
    }
    return placed;
}

int PreviewLineDelegate::cellHeight(const PreviewCell& cell, int width) const {
    switch (cell.kind) {
        case PreviewCell::Kind::amounts: return BidCellPainting::amountsHeight();
        case PreviewCell::Kind::change: return BidCellPainting::changeHeight(cell.change, true, width, measures_);
        case PreviewCell::Kind::cap: return BidCellPainting::capSize(cell.text, style_.capTagSize).height();
        case PreviewCell::Kind::note: {
            int height = 0;
            if (cell.recentNote)
                height += BidCellPainting::recentNoteHeight(*cell.recentNote, cell.lines, cell.size, width, measures_);
            if (!cell.text.isEmpty()) {
                if (height > 0) height += lineNoteGap;
                height += measures_.height(cell.text, pixelFont(cell.size), width, cell.lines);
            }
            return height;
        }
        case PreviewCell::Kind::text: break;
    }
    const QFont font = lineCellFont(cell);
    if (cell.lines <= 1) return QFontMetrics(font).height();
    return measures_.height(cell.text, font, width, cell.lines);
}

int PreviewLineDelegate::rowHeight(const QModelIndex& index, int width) const {
    const std::vector<PreviewCell> cells = model_.line(index.row());
    const std::vector<std::pair<int, int>> placed = places(cells, width);
    int tallest = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) tallest = std::max(tallest, cellHeight(cells[i], placed[i].second));
    // The hairline under the line.
    return tallest + 2 * linePadY + 1;
}

void PreviewLineDelegate::paintCell(QPainter& painter, const QRect& rect, const PreviewCell& cell) const {
    const int height = cellHeight(cell, rect.width());
    const QRect box(rect.left(), rect.top() + (rect.height() - height) / 2, rect.width(), height);
    switch (cell.kind) {
        case PreviewCell::Kind::amounts: BidCellPainting::paintAmounts(painter, rect, cell.amounts, style_); return;
        case PreviewCell::Kind::change: BidCellPainting::paintChange(painter, rect, cell.change, style_); return;
        case PreviewCell::Kind::cap:
            BidCellPainting::paintCap(painter, rect, cell.text, cell.capAtCeiling, style_, false);
            return;
        case PreviewCell::Kind::note: {
            QRect rest = box;
            if (cell.recentNote) {
                const int noteHeight =
                    BidCellPainting::recentNoteHeight(*cell.recentNote, cell.lines, cell.size, rect.width(), measures_);
                BidCellPainting::paintRecentNote(painter, QRect(rest.left(), rest.top(), rest.width(), noteHeight),
                                                 *cell.recentNote, cell.lines, cell.size, style_.warn);
                rest.setTop(rest.top() + noteHeight + lineNoteGap);
            }
            if (!cell.text.isEmpty())
                BidCellPainting::paintLines(painter, rest, cell.text, pixelFont(cell.size),
                                            BidCellPainting::ink(cell.ink, style_), cell.lines);
            return;
        }
        case PreviewCell::Kind::text: break;
    }
    const QFont font = lineCellFont(cell);
    BidCellPainting::paintLines(painter, box, BidCellPainting::shownText(cell, font, rect.width()), font,
                                BidCellPainting::ink(cell.ink, style_), cell.lines);
}

void PreviewLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const std::vector<PreviewCell> cells = model_.line(index.row());
    const QRect row = option.rect;
    const std::vector<std::pair<int, int>> placed = places(cells, row.width());
    painter->save();
    painter->setClipRect(row);
    const QRect inner = row.adjusted(0, linePadY, 0, -linePadY - 1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QRect cellRect(row.left() + placed[i].first, inner.top(), placed[i].second, inner.height());
        paintCell(*painter, cellRect, cells[i]);
    }
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), style_.theme.hairline);
    painter->restore();
}

bool PreviewLineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (!event || !view || !index.isValid() || event->type() != QEvent::ToolTip)
        return PreviewRowDelegate::helpEvent(event, view, option, index);
    const std::vector<PreviewCell> cells = model_.line(index.row());
    const std::vector<std::pair<int, int>> placed = places(cells, option.rect.width());
    const int x = event->pos().x() - option.rect.left();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (x < placed[i].first || x >= placed[i].first + placed[i].second) continue;
        if (cells[i].toolTip.isEmpty()) break;
        QToolTip::showText(event->globalPos(), cells[i].toolTip, view->viewport());
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

}  // namespace zentor
