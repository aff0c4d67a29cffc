/*
 * Shows a funnel as cells joined by dashed connectors inside an outlined card, in whichever of
 * three forms fits. The constructor reads the steps once and builds a separate row for each form:
 * with captions, without them, and without them inside a sideways scroller. The forms are added in
 * the order of the Form enum, so the index FirstFitLayout reports can be cast straight to a Form.
 * With neither steps nor a cost per install, no row is built and the widget hides itself.
 */
#include "Zentor/campaigns/totals/CalmFlow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/PlaceholderValue.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/DashLine.h"
#include "Zentor/look/widgets/FirstFitLayout.h"
#include "Zentor/look/widgets/SidewaysScroll.h"
#include "ZentorCore/drill/CalmTotals.h"

namespace zentor {

namespace {

// A rate caption on an accent capsule.
class CaptionCapsule : public QLabel {
public:
    CaptionCapsule(const std::string& text, const LookTheme& theme)
        : QLabel(QString::fromStdString(text)), fill_(theme.accentSoft) {
        setTextFormat(Qt::PlainText);
        setFont(pixelFont(10.5, QFont::DemiBold));
        setTextColor(this, theme.accent);
        // The margins give the capsule its room around the text, 7 at the sides and 1 above and
        // below, as the fill covers the whole widget.
        setContentsMargins(7, 1, 7, 1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setObjectName("caption");
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before QLabel opens its own on the same widget;
            // two active painters on one widget are not allowed. The capsule has to come first, or
            // it would cover the text.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            LookPainting::fillCapsule(painter, QRectF(rect()), fill_);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor fill_;
};

QWidget* connector(const std::optional<std::string>& caption, const LookTheme& theme) {
    auto* box = new QWidget;
    box->setObjectName("connector");
    // The minimum depends on the caption, and a missing caption is passed on as well, so the
    // captioned and plain rows can ask for different widths.
    const int width = CalmTotals::connectorWidth(caption);
    box->setMinimumWidth(width);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addStretch(1);
    // Without a caption the dash line is alone between the two stretches and sits at mid height.
    if (caption) column->addWidget(new CaptionCapsule(*caption, theme), 0, Qt::AlignHCenter);
    column->addWidget(new DashLine(theme.text3));
    column->addStretch(1);
    return box;
}

QWidget* stepCell(const TotalsTile& tile, const LookTheme& theme) {
    auto* cell = new QWidget;
    cell->setObjectName(QString::fromStdString(tile.id));
    cell->setToolTip(QString::fromStdString(tile.help));
    cell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(1);
    column->addStretch(1);
    QLabel* value = plainLabel(tile.value);
    value->setObjectName("value");
    value->setFont(pixelFont(15, QFont::DemiBold));
    column->addWidget(new PlaceholderValue(value, tile.isPlaceholder), 0, Qt::AlignLeft);
    // The cost per install goes by the label CalmTotals gives it here; other tiles keep their own.
    QLabel* label = plainLabel(tile.id == "cpi" ? std::string(CalmTotals::cpiLabel) : tile.label);
    label->setFont(pixelFont(11));
    setTextColor(label, theme.text2);
    column->addWidget(label);
    column->addStretch(1);
    return cell;
}

// Builds one unparented row. Steps come first with a connector between neighbours, so five steps
// have four connectors; the cost per install follows behind a short divider and never gets a
// connector, as it is not a step.
QWidget* flowRow(const LookNumbers& numbers, const std::vector<TotalsTile>& steps, bool captions,
                 const LookTheme& theme) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 8, 6, 8);
    line->setSpacing(0);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            std::optional<std::string> caption;
            if (captions) {
                // Looked up only for the captioned form, by the ids of the left and right step. A
                // pair without a rate still gets its connector, just uncaptioned.
                if (auto rate = numbers.stepRate(steps[i - 1].id, steps[i].id)) caption = rate->caption;
            }
            line->addWidget(connector(caption, theme), 1);
        }
        line->addWidget(stepCell(steps[i], theme));
    }
    if (auto cpi = numbers.funnelTile("cpi")) {
        auto* divider = new QWidget;
        divider->setFixedSize(1, 30);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, theme.hairline);
        divider->setPalette(palette);
        line->addSpacing(6);
        line->addWidget(divider);
        line->addWidget(stepCell(*cpi, theme));
    }
    // With stretch 0 this spacer yields to the connectors, which have stretch 1. It takes the
    // spare width only when there are none, as with a single step, and so keeps the cells at the
    // left.
    line->addStretch(0);
    return row;
}

}  // namespace

CalmFlow::CalmFlow(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent)
    : QWidget(parent), steps_(CalmTotals::flowSteps(numbers)), theme_(theme) {
    // Returning here leaves forms_ and the rows null: shownForm() then answers captioned and row()
    // returns null.
    if (steps_.empty() && !numbers.funnelTile("cpi")) {
        setVisible(false);
        return;
    }
    forms_ = new FirstFitLayout(this);
    // Three rows rather than one shared row, because a widget can sit in only one parent at a
    // time.
    rows_[captioned] = flowRow(numbers, steps_, true, theme);
    rows_[plain] = flowRow(numbers, steps_, false, theme);
    rows_[scrolling] = flowRow(numbers, steps_, false, theme);
    forms_->addForm(rows_[captioned]);
    forms_->addForm(rows_[plain]);
    forms_->addForm(new SidewaysScroll(rows_[scrolling]));
}

CalmFlow::Form CalmFlow::shownForm() const {
    // The clamp turns a negative index, should the layout report one, into captioned; a cast of -1
    // would match no Form.
    return forms_ ? static_cast<Form>(std::max(0, forms_->shownForm())) : captioned;
}

void CalmFlow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The inset of half a pixel puts the middle of the 1 wide pen on pixel centres. At a width of
    // 100 the outline runs from 0.5 to 99.5, so its stroke covers 0 to 1 and 99 to 100 and is not
    // cut off. No brush is set, so the inside stays unfilled.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme_.cardRadius, theme_.cardRadius);
    painter.setPen(QPen(theme_.cardBorder, 1));
    painter.drawPath(shape);
}

}  // namespace zentor
