#include "Zentor/bids/PlainPreviewDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "Zentor/bids/BidPreviewModel.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/ViewParts.h"

#include <algorithm>

namespace zentor {

namespace {

constexpr double plainNoteSize = 11;

}  // namespace

PlainPreviewDelegate::PlainPreviewDelegate(const BidPreviewModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

void PlainPreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const PreviewCell cell = model_.tableCell(index.row(), index.column());
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (cell.kind == PreviewCell::Kind::text) {
        item.palette.setColor(QPalette::Text, BidCellPainting::ink(cell.ink, style_));
        if (cell.strong) item.font.setWeight(QFont::DemiBold);
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        if (cell.wholeCodes) {
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
            item.text = BidCellPainting::shownText(cell, item.font, item.rect.width() - 2 * margin);
        }
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        return;
    }
    item.text.clear();
    LookPainting::drawItemBackground(*painter, item);
    painter->save();
    painter->setFont(item.font);
    switch (cell.kind) {
        case PreviewCell::Kind::change: BidCellPainting::paintChange(*painter, item.rect, cell.change, style_); break;
        case PreviewCell::Kind::cap:
            BidCellPainting::paintCap(*painter, item.rect, cell.text, cell.capAtCeiling, style_, true);
            break;
        case PreviewCell::Kind::note: {
            // The recent-raise note keeps its room; the text takes what is left.
            QRect rest = item.rect.adjusted(4, 0, -4, 0);
            if (cell.recentNote) {
                const int width =
                    std::min(rest.width(), BidCellPainting::recentNoteWidth(*cell.recentNote, plainNoteSize));
                const QFont font = pixelFont(plainNoteSize);
                const int height = QFontMetrics(font).height();
                const QRect note(rest.left(), rest.top() + (rest.height() - height) / 2, width, height);
                BidCellPainting::paintRecentNote(*painter, note, *cell.recentNote, 1, plainNoteSize, style_.warn);
                rest.setLeft(rest.left() + width + 6);
            }
            const QFont font = pixelFont(plainNoteSize);
            painter->setFont(font);
            painter->setPen(BidCellPainting::ink(cell.ink, style_));
            painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(font).elidedText(cell.text, Qt::ElideRight, std::max(0, rest.width())));
            break;
        }
        case PreviewCell::Kind::amounts:
        case PreviewCell::Kind::text: break;
    }
    painter->restore();
}

}  // namespace zentor
