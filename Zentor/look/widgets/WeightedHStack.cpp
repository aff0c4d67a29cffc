#include "Zentor/look/widgets/WeightedHStack.h"

#include "ZentorCore/rank/RatioSplit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zentor {

namespace {

int heightAt(const QLayoutItem* item, int width) {
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

}  // namespace

WeightedHStack::WeightedHStack(std::vector<double> weights, int spacing, QWidget* parent)
    : ItemListLayout(parent), weights_(std::move(weights)), spacing_(spacing) {}

std::vector<QRect> WeightedHStack::childFrames(const QRect& rect) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const std::vector<double> widths = RatioSplit::weighted(area.width(), weights_, shownItems().size(), spacing_);
    std::vector<QRect> frames;
    double x = area.x();
    for (double width : widths) {
        // Edges are rounded, not widths, so that rounding never opens or closes a gap.
        const int left = static_cast<int>(std::lround(x));
        const int right = static_cast<int>(std::lround(x + width));
        frames.emplace_back(left, area.y(), right - left, area.height());
        x += width + spacing_;
    }
    return frames;
}

QSize WeightedHStack::sizeHint() const {
    int height = 0;
    for (const QLayoutItem* item : shownItems()) height = std::max(height, item->sizeHint().height());
    const QMargins margins = contentsMargins();
    if (shownItems().empty()) return {margins.left() + margins.right(), margins.top() + margins.bottom()};
    return {openWidth + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize WeightedHStack::minimumSize() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

int WeightedHStack::heightForWidth(int width) const {
    const std::vector<QLayoutItem*> items = shownItems();
    const std::vector<QRect> frames = childFrames(QRect(0, 0, width, 0));
    int height = 0;
    for (std::size_t i = 0; i < items.size(); ++i) height = std::max(height, heightAt(items[i], frames[i].width()));
    const QMargins margins = contentsMargins();
    return height + margins.top() + margins.bottom();
}

void WeightedHStack::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const std::vector<QLayoutItem*> items = shownItems();
    const std::vector<QRect> frames = childFrames(rect);
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->setGeometry(frames[i]);
}

}  // namespace zentor
