#include "Zentor/look/widgets/SplitRowLayout.h"

#include <QWidgetItem>

#include "Zentor/look/widgets/LineStack.h"
#include "ZentorCore/rank/ChipFlow.h"

#include <algorithm>

namespace zentor {

namespace {

int lineWidthOf(const std::vector<QLayoutItem*>& items, int spacing) {
    int width = 0;
    for (const QLayoutItem* item : items) width += item->sizeHint().width();
    return width + spacing * std::max(0, static_cast<int>(items.size()) - 1);
}

std::vector<int> widthsOf(const std::vector<QLayoutItem*>& items) {
    std::vector<int> widths;
    for (const QLayoutItem* item : items) widths.push_back(item->sizeHint().width());
    return widths;
}

}  // namespace

SplitRowLayout::SplitRowLayout(int spacing, int gap, QWidget* parent)
    : ItemListLayout(parent), spacing_(spacing), gap_(gap) {}

void SplitRowLayout::addTrailingWidget(QWidget* widget) {
    addChildWidget(widget);
    auto* item = new QWidgetItemV2(widget);
    trailing_.push_back(item);
    addItem(item);
}

QLayoutItem* SplitRowLayout::takeAt(int index) {
    QLayoutItem* item = ItemListLayout::takeAt(index);
    std::erase(trailing_, item);
    return item;
}

bool SplitRowLayout::trails(const QLayoutItem* item) const {
    return std::find(trailing_.begin(), trailing_.end(), item) != trailing_.end();
}

int SplitRowLayout::oneLineWidth() const {
    std::vector<QLayoutItem*> leading;
    std::vector<QLayoutItem*> trailing;
    for (QLayoutItem* item : shownItems()) (trails(item) ? trailing : leading).push_back(item);
    const int groups = lineWidthOf(leading, spacing_) + lineWidthOf(trailing, spacing_);
    const QMargins margins = contentsMargins();
    return groups + (leading.empty() || trailing.empty() ? 0 : gap_) + margins.left() + margins.right();
}

QSize SplitRowLayout::sizeHint() const {
    int height = 0;
    for (const QLayoutItem* item : shownItems()) height = std::max(height, item->sizeHint().height());
    const QMargins margins = contentsMargins();
    return {oneLineWidth(), height + margins.top() + margins.bottom()};
}

QSize SplitRowLayout::minimumSize() const { return largestShownMinimum(); }

int SplitRowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

void SplitRowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int SplitRowLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    std::vector<QLayoutItem*> leading;
    std::vector<QLayoutItem*> trailing;
    for (QLayoutItem* item : shownItems()) (trails(item) ? trailing : leading).push_back(item);

    std::vector<LineStack::Placed> placed;
    int lines = 0;
    if (oneLineWidth() <= rect.width()) {
        int x = 0;
        for (QLayoutItem* item : leading) {
            placed.push_back({item, {0, x, item->sizeHint().width()}});
            x += item->sizeHint().width() + spacing_;
        }
        x = area.width() - lineWidthOf(trailing, spacing_);
        for (QLayoutItem* item : trailing) {
            placed.push_back({item, {0, x, item->sizeHint().width()}});
            x += item->sizeHint().width() + spacing_;
        }
        lines = placed.empty() ? 0 : 1;
    } else {
        const std::vector<ChipFlow::Place> leadPlaces = ChipFlow::place(widthsOf(leading), spacing_, area.width());
        for (std::size_t i = 0; i < leading.size(); ++i) placed.push_back({leading[i], leadPlaces[i]});
        lines = ChipFlow::lineCount(leadPlaces);
        // The trailing lines keep to the right edge, as on one line.
        const std::vector<ChipFlow::Place> trailPlaces = ChipFlow::place(widthsOf(trailing), spacing_, area.width());
        std::vector<int> lineEnds(static_cast<std::size_t>(ChipFlow::lineCount(trailPlaces)), 0);
        for (const ChipFlow::Place& place : trailPlaces) {
            int& end = lineEnds[static_cast<std::size_t>(place.line)];
            end = std::max(end, place.x + place.width);
        }
        for (std::size_t i = 0; i < trailing.size(); ++i) {
            ChipFlow::Place place = trailPlaces[i];
            place.x += area.width() - lineEnds[static_cast<std::size_t>(place.line)];
            place.line += lines;
            placed.push_back({trailing[i], place});
        }
        lines += static_cast<int>(lineEnds.size());
    }

    return LineStack::stack(placed, lines, area, spacing_, apply, true) + margins.top() + margins.bottom();
}

}  // namespace zentor
