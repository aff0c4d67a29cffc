/*
 * Shows the KPI items as cells in outlined cards, either all in one row or split over two. The
 * constructor builds both arrangements from the same items, and FirstFitLayout picks which is
 * shown, the single row being offered first. A cell never paints its own background: it stores the
 * colour as a property, and its card reads that back while painting. cellsOf is the link between
 * them, finding a card's cells through its layout.
 */
#include "Zentor/campaigns/totals/CalmKPIStrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/LookRatioBar.h"
#include "Zentor/campaigns/totals/PlaceholderValue.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FirstFitLayout.h"
#include "Zentor/look/widgets/ShrinkingLabel.h"

namespace zentor {

namespace {

using CalmTotals::KPIItem;
using CalmTotals::Shade;

// Colours the value's text. No colour means the label keeps its own, which is how plain differs
// from muted.
std::optional<QColor> valueColor(Shade shade, const LookTheme& theme) {
    switch (shade) {
        case Shade::plain: return std::nullopt;
        case Shade::muted: return theme.text2;
        case Shade::good: return theme.good.text;
        case Shade::bad: return theme.bad.text;
    }
    return std::nullopt;
}

// Only good and bad tint the cell; a muted item has muted text but the card's normal background.
std::optional<QColor> cellBackground(Shade shade, const LookTheme& theme) {
    if (shade == Shade::good) return theme.good.soft;
    if (shade == Shade::bad) return theme.bad.soft;
    return std::nullopt;
}

QLabel* textLabel(const std::string& text, double size, QFont::Weight weight, std::optional<QColor> color) {
    QLabel* label = plainLabel(text);
    label->setFont(pixelFont(size, weight));
    if (color) setTextColor(label, *color);
    return label;
}

// One KPI cell; its background is painted by the card, which clips it to its corners.
QWidget* kpiCell(const KPIItem& item, const LookTheme& theme) {
    auto* cell = new QWidget;
    cell->setObjectName(QString::fromStdString(item.id));
    cell->setToolTip(QString::fromStdString(item.help));
    // Left unset for plain and muted items, so the card later reads an invalid variant and paints
    // no tint.
    if (auto background = cellBackground(item.shade, theme)) cell->setProperty("background", *background);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(16, 11, 16, 12);
    column->setSpacing(3);
    column->addStretch(1);
    column->addWidget(textLabel(item.label, 11, QFont::Normal, theme.text2));
    if (!item.withMeter) {
        // A long amount in a narrow cell shrinks a little rather than being cut off at once.
        auto* value = new ShrinkingLabel(QString::fromStdString(item.value), 0.6);
        value->setFont(pixelFont(21, QFont::DemiBold));
        if (auto color = valueColor(item.shade, theme)) setTextColor(value, *color);
        value->setObjectName("value");
        column->addWidget(new PlaceholderValue(value, item.placeholder));
    } else {
        QLabel* value = textLabel(item.value, 21, QFont::DemiBold, valueColor(item.shade, theme));
        value->setObjectName("value");
        auto* meter = new QWidget;
        auto* row = new QHBoxLayout(meter);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The value keeps its natural width here and the ratio bar, with stretch 1, takes the rest
        // of the row. Both are wrapped in a single PlaceholderValue, so they share one placeholder
        // state.
        row->addWidget(value);
        row->addWidget(new LookRatioBar(item.ratio), 1);
        column->addWidget(new PlaceholderValue(meter, item.placeholder));
        QLabel* note = textLabel(CalmTotals::breakEvenNote, 10, QFont::Normal, theme.text3);
        note->setObjectName("breakEven");
        // Transparent while loading: it keeps its place.
        QSizePolicy policy = note->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        note->setSizePolicy(policy);
        note->setVisible(!item.placeholder);
        column->addWidget(note);
    }
    column->addStretch(1);
    return cell;
}

// A card of cells side by side with hairlines between them.
class KPICard : public QWidget {
public:
    KPICard(const std::vector<KPIItem>& items, const LookTheme& theme) : theme_(theme) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);  // the dividers
        // Equal stretch shares the width evenly among the cells of this card. Cells of the two
        // cards in the split form need not line up: with five items the upper card has three and
        // the lower one two.
        for (const KPIItem& item : items) row->addWidget(kpiCell(item, theme), 1);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by half the pen's width so that the border drawn at the end stays inside the
        // widget.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(bounds, theme_.cardRadius, theme_.cardRadius);
        painter.save();
        // Clipping to the rounded shape keeps the card fill, the tints and the hairlines out of
        // the corners.
        painter.setClipPath(shape);
        painter.fillRect(rect(), theme_.card);
        const std::vector<QWidget*> cells = CalmKPIStrip::cellsOf(this);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const QVariant background = cells[i]->property("background");
            // The card paints before its children, so the tint ends up beneath the cell's labels.
            if (background.isValid()) painter.fillRect(cells[i]->geometry(), background.value<QColor>());
            // Fills the gap of 1 that the row's spacing leaves before each cell but the first. If
            // the first cell covers x 0 to 99, the second starts at 101 and the hairline is at
            // 100. A wider spacing would need a wider line here.
            if (i > 0) painter.fillRect(QRect(cells[i]->x() - 1, 0, 1, height()), theme_.hairline);
        }
        // The clip has to go before the border is drawn: it follows the same path, so it would cut
        // away the outer half of the stroke.
        painter.restore();
        painter.setPen(QPen(theme_.cardBorder, 1));
        painter.drawPath(shape);
    }

private:
    LookTheme theme_;
};

// Stacks the cards of one form in a widget that takes them over as its children.
QWidget* rowsForm(const std::vector<QWidget*>& cards) {
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(CalmKPIStrip::rowSpacing);
    for (QWidget* card : cards) column->addWidget(card);
    return form;
}

}  // namespace

CalmKPIStrip::CalmKPIStrip(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent)
    : QWidget(parent), items_(CalmTotals::kpiItems(numbers)), forms_(new FirstFitLayout(this)) {
    oneRow_ = {new KPICard(items_, theme)};
    // From four items on, the first three go to the upper card and the rest to the lower: four
    // split into 3 and 1, five into 3 and 2. With three or fewer the second form is one card
    // again, but a new one, since a card cannot sit in both forms.
    if (items_.size() >= 4) {
        const auto split = items_.begin() + 3;
        twoRows_ = {new KPICard({items_.begin(), split}, theme), new KPICard({split, items_.end()}, theme)};
    } else {
        twoRows_ = {new KPICard(items_, theme)};
    }
    forms_->addForm(rowsForm(oneRow_));
    forms_->addForm(rowsForm(twoRows_));
}

// Index 0 is the single row, added first; any other answer from the layout gives the split cards.
std::vector<QWidget*> CalmKPIStrip::shownCards() const { return forms_->shownForm() == 0 ? oneRow_ : twoRows_; }

// Needs a card that has a layout, as the pointer is used unchecked. Layout items without a widget
// are skipped, and the cells come in the order they were added, from which paintEvent tells the
// first cell.
std::vector<QWidget*> CalmKPIStrip::cellsOf(const QWidget* card) {
    std::vector<QWidget*> cells;
    const QLayout* row = card->layout();
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* cell = row->itemAt(i)->widget()) cells.push_back(cell);
    return cells;
}

}  // namespace zentor
