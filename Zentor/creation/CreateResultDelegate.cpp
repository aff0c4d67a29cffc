#include "Zentor/creation/CreateResultDelegate.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

#include "Zentor/creation/CreateResultLines.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

#include <algorithm>

namespace zentor {

namespace {

constexpr int lineGap = 1;
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

}  // namespace

CreateResultDelegate::CreateResultDelegate(QObject* parent)
    : QStyledItemDelegate(parent), title_(pixelFont(13, QFont::Medium)), detail_(pixelFont(12)) {}

int CreateResultDelegate::textWidth(const QStyleOptionViewItem& option) const {
    // The list asks for sizes without a width; the viewport's is the one the rows get.
    int width = option.rect.width();
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget)) width = view->viewport()->width();
    return std::max(40, width - symbolSize - gap);
}

int CreateResultDelegate::heightOf(const QString& text, const QFont& font, int width) const {
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 20), textFlags, text).height();
}

QSize CreateResultDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = textWidth(option);
    if (width != heightsWidth_) {
        heights_.clear();
        heightsWidth_ = width;
    }
    const int key = index.row();
    auto kept = heights_.constFind(key);
    if (kept != heights_.constEnd()) return {width + symbolSize + gap, *kept};
    int height = heightOf(index.data(Qt::DisplayRole).toString(), title_, width);
    const QVariant detail = index.data(CreateResultLines::DetailRole);
    if (detail.isValid()) height += lineGap + heightOf(detail.toString(), detail_, width);
    height = std::max(height, symbolSize);
    heights_.insert(key, height);
    return {width + symbolSize + gap, height};
}

void CreateResultDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    painter->save();
    const QRect row = option.rect;
    const int width = std::max(40, row.width() - symbolSize - gap);
    const QFontMetrics titleMetrics(title_);
    // The symbol sits on the title's first line.
    const int symbolTop = row.top() + std::max(0, (titleMetrics.height() - symbolSize) / 2);
    Symbols::paint(*painter, index.data(CreateResultLines::SymbolRole).toString().toStdString(),
                   QRectF(row.left(), symbolTop, symbolSize, symbolSize),
                   index.data(CreateResultLines::ColorRole).value<QColor>());

    const int left = row.left() + symbolSize + gap;
    const QString title = index.data(Qt::DisplayRole).toString();
    const int titleHeight = heightOf(title, title_, width);
    painter->setFont(title_);
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->drawText(QRect(left, row.top(), width, titleHeight), textFlags, title);
    const QVariant detail = index.data(CreateResultLines::DetailRole);
    if (detail.isValid()) {
        painter->setFont(detail_);
        painter->setPen(secondary_.isValid() ? secondary_ : option.palette.color(QPalette::PlaceholderText));
        const int top = row.top() + titleHeight + lineGap;
        painter->drawText(QRect(left, top, width, row.bottom() - top + 1), textFlags, detail.toString());
    }
    painter->restore();
}

}  // namespace zentor
