/*
 * Builds the money card from top to bottom: header, headline numbers, then a bar with its legend.
 * The segments and stats are read from the numbers once, in the constructor, and the state
 * BoldTotals::bar reports decides between no bar, an empty track, and a segmented bar with a
 * legend. Bar and legend go through the same segments in the same order and take their colours
 * from colorOf, so they match. Parts that are not built leave their pointers null, which the
 * accessors pass on.
 */
#include "Zentor/campaigns/totals/BoldMoneyCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/CardHeader.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/CapsuleShape.h"
#include "Zentor/look/widgets/FlowLayout.h"
#include "Zentor/look/widgets/WeightedHStack.h"

namespace zentor {

namespace {

using BoldTotals::Segment;
using BoldTotals::Stat;
using BoldTotals::Tint;

// Label over value, the tile's help as tooltip.
QWidget* statBlock(const Stat& stat, const LookTheme& theme) {
    auto* block = new QWidget;
    block->setObjectName(QString::fromStdString(stat.tile.id));
    block->setToolTip(QString::fromStdString(stat.tile.help));
    // Fixed both ways, so the block stays at its size hint and is not stretched by the layout
    // around it.
    block->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* label = plainLabel(stat.label);
    label->setFont(pixelFont(11));
    setTextColor(label, theme.text2);
    column->addWidget(label);
    // The size comes from the stat itself, so the headline numbers can differ in size within one
    // row.
    column->addWidget(boldValue(stat.tile.value, stat.tile.isPlaceholder, stat.size, boldTint(stat.tint, theme)), 0,
                      Qt::AlignLeft);
    return block;
}

// The bar's parts side by side by their amounts, 2 apart, in a capsule-ended strip. The parts
// are empty children that the weighted layout places; the bar paints them in their colours.
class SegmentBar : public QWidget {
public:
    SegmentBar(const std::vector<Segment>& segments, const LookTheme& theme) {
        setObjectName("bar");
        setFixedHeight(BoldMoneyCard::barHeight);
        std::vector<double> weights;
        // The weights are in segment order and the loop below adds the parts in that same order,
        // so weight i belongs to part i.
        for (const Segment& s : segments) weights.push_back(s.amount);
        auto* layout = new WeightedHStack(weights, 2, this);
        for (const Segment& s : segments) {
            auto* part = new QWidget;
            part->setObjectName(QString::fromStdString(s.label));
            layout->addWidget(part);
            // The pointer is only for reading the part's geometry; the widget belongs to the bar
            // as its child.
            parts_.push_back({part, BoldMoneyCard::colorOf(s.color, theme)});
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // A radius of 7 is half of barHeight (14), which makes the ends full half circles. Change
        // the two together.
        clip.addRoundedRect(QRectF(rect()), 7, 7);
        painter.setClipPath(clip);
        // The parts are children of the bar, so their geometry is already in the bar's
        // coordinates. The gaps between them are not painted, and whatever lies behind the bar
        // shows there.
        for (const auto& [part, color] : parts_) painter.fillRect(part->geometry(), color);
    }

private:
    std::vector<std::pair<QWidget*, QColor>> parts_;
};

// A small rounded square that shows a segment's colour beside its name in the legend.
class Swatch : public QWidget {
public:
    explicit Swatch(const QColor& color) : color_(color) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 3, 3);
        painter.fillPath(shape, color_);
    }

private:
    QColor color_;
};

// One legend entry: swatch, name and amount. It carries the same object name as the segment's part
// in the bar, so a search by name has to start from the bar or the legend, not from the card.
QWidget* legendItem(const Segment& segment, const LookTheme& theme) {
    auto* item = new QWidget;
    item->setObjectName(QString::fromStdString(segment.label));
    item->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new Swatch(BoldMoneyCard::colorOf(segment.color, theme)), 0, Qt::AlignVCenter);
    QLabel* label = plainLabel(segment.label);
    label->setFont(pixelFont(11.5));
    setTextColor(label, theme.text2);
    row->addWidget(label, 0, Qt::AlignVCenter);
    QLabel* amount = plainLabel(segment.text);
    amount->setObjectName("amount");
    amount->setFont(pixelFont(11.5, QFont::Bold));
    row->addWidget(amount, 0, Qt::AlignVCenter);
    return item;
}

}  // namespace

// Public and static so that the file's own bar and legend helpers can share one mapping. The
// return after the switch covers a value outside the enumerators.
QColor BoldMoneyCard::colorOf(BoldTotals::SegmentColor color, const LookTheme& theme) {
    switch (color) {
        case BoldTotals::SegmentColor::accent: return theme.accent;
        case BoldTotals::SegmentColor::text3: return theme.text3;
        case BoldTotals::SegmentColor::goodFill: return theme.good.fill;
        case BoldTotals::SegmentColor::badFill: return theme.bad.fill;
    }
    return theme.accent;
}

BoldMoneyCard::BoldMoneyCard(const LookNumbers& numbers, const LookTheme& theme, const std::string& rangeTitle,
                             QWidget* parent)
    : BoldCard(theme, parent), segments_(BoldTotals::shownSegments(numbers)), stats_(BoldTotals::headline(numbers)) {
    setObjectName("boldMoneyCard");
    column()->addWidget(new CardHeader("Where the money went", rangeTitle, theme));

    if (!stats_.empty()) {
        headline_ = new QWidget;
        headline_->setObjectName("headline");
        // Several stats flow side by side, with 12 left below them before the bar. A single stat
        // gets a plain column without that bottom margin, aligned left so that it is not stretched
        // to the card's width.
        if (stats_.size() > 1) {
            auto* flow = new FlowLayout(26, 8, headline_);
            flow->setContentsMargins(0, 8, 0, 12);
            for (const Stat& stat : stats_) flow->addWidget(statBlock(stat, theme));
        } else {
            auto* single = new QVBoxLayout(headline_);
            single->setContentsMargins(0, 8, 0, 0);
            single->addWidget(statBlock(stats_.front(), theme), 0, Qt::AlignLeft);
        }
        column()->addWidget(headline_);
    }

    // bar_ stays null for none, and legend_ is set only for segments. The loading track takes the
    // same height as the segmented bar, so the bar's own height does not change when the amounts
    // arrive.
    switch (BoldTotals::bar(numbers)) {
        case BoldTotals::Bar::none: break;
        case BoldTotals::Bar::loadingTrack:
            bar_ = new CapsuleShape(theme.track);
            bar_->setObjectName("loadingTrack");
            bar_->setFixedHeight(barHeight);
            column()->addWidget(bar_);
            break;
        case BoldTotals::Bar::segments: {
            bar_ = new SegmentBar(segments_, theme);
            column()->addWidget(bar_);
            legend_ = new QWidget;
            legend_->setObjectName("legend");
            auto* flow = new FlowLayout(18, 4, legend_);
            flow->setContentsMargins(0, 9, 0, 0);
            for (const Segment& segment : segments_) flow->addWidget(legendItem(segment, theme));
            column()->addWidget(legend_);
            break;
        }
    }
}

std::vector<QWidget*> BoldMoneyCard::statBlocks() const {
    std::vector<QWidget*> blocks;
    if (!headline_) return blocks;
    // Direct children are the stat blocks alone; a recursive search would also return the labels
    // and values inside them. They come in the order of stats().
    for (QWidget* child : headline_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        blocks.push_back(child);
    return blocks;
}

}  // namespace zentor
