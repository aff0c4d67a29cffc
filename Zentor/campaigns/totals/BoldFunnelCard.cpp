/*
 * Lays the funnel out as a header, a row of steps joined by arrows, and a line of facts below a
 * divider. The steps and facts are read from the numbers once, in the constructor, and a section
 * whose list is empty is left out with its spacing. The steps row is built twice, once plain and
 * once inside a sideways scroller, and FirstFitLayout picks which of the two is shown. The
 * accessors look only at the plain row.
 */
#include "Zentor/campaigns/totals/BoldFunnelCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/CardHeader.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FirstFitLayout.h"
#include "Zentor/look/widgets/FlowLayout.h"
#include "Zentor/look/widgets/SidewaysScroll.h"

namespace zentor {

namespace {

// The arrow between two steps, captioned with their rate when there is one; at least 40 wide
// and taking any spare width.
QWidget* funnelConnector(const std::optional<std::string>& rate, const LookTheme& theme) {
    auto* box = new QWidget;
    box->setObjectName("connector");
    box->setMinimumWidth(BoldFunnelCard::connectorWidth);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // This stretch and the equal one at the end keep the rate and arrow centred vertically, with
    // or without a rate.
    column->addStretch(1);
    if (rate) {
        QLabel* text = plainLabel(*rate);
        text->setObjectName("rate");
        text->setFont(pixelFont(10.5, QFont::DemiBold));
        setTextColor(text, theme.accent);
        column->addWidget(text, 0, Qt::AlignHCenter);
    }
    auto* arrow = new QLabel;
    arrow->setObjectName("arrow");
    Symbols::apply(arrow, "arrow.right", 10, theme.text3);
    column->addWidget(arrow, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

QWidget* funnelStep(const TotalsTile& tile, const LookTheme& theme) {
    auto* step = new QWidget;
    step->setObjectName(QString::fromStdString(tile.id));
    step->setToolTip(QString::fromStdString(tile.help));
    // A fixed width keeps the step at its size hint, so spare width can only go to the connectors.
    step->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(boldValue(tile.value, tile.isPlaceholder, 19, std::nullopt), 0, Qt::AlignLeft);
    QLabel* label = plainLabel(tile.label);
    label->setFont(pixelFont(11));
    setTextColor(label, theme.text2);
    column->addWidget(label);
    return step;
}

// Builds a fresh row on each call, with a connector before each step but the first: four steps
// give three connectors. The row has no parent yet; the caller places it.
QWidget* stepsRow(const LookNumbers& numbers, const std::vector<TotalsTile>& steps, const LookTheme& theme) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            std::optional<std::string> rate;
            // The rate is looked up by the ids of the two neighbours, left one first. At i = 1
            // that is steps[0] to steps[1]; when the lookup gives nothing, the connector is an
            // arrow alone.
            if (auto step = numbers.stepRate(steps[i - 1].id, steps[i].id)) rate = step->rate;
            // Stretch 1 against the steps' 0 shares the spare width equally among the connectors.
            line->addWidget(funnelConnector(rate, theme), 1);
        }
        line->addWidget(funnelStep(steps[i], theme), 0, Qt::AlignVCenter);
    }
    return row;
}

QWidget* factItem(const BoldTotals::FunnelFact& fact, const LookTheme& theme) {
    auto* item = new QWidget;
    item->setObjectName(QString::fromStdString(fact.label));
    item->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QLabel* label = plainLabel(fact.label);
    label->setFont(pixelFont(11.5));
    setTextColor(label, theme.text2);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(boldValue(fact.value, fact.placeholder, 11.5, std::nullopt), 0, Qt::AlignVCenter);
    return item;
}

}  // namespace

BoldFunnelCard::BoldFunnelCard(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent)
    : BoldCard(theme, parent), steps_(BoldTotals::funnelSteps(numbers)), facts_(BoldTotals::funnelFacts(numbers)) {
    setObjectName("boldFunnelCard");
    column()->addWidget(new CardHeader("Funnel", "from seen to paying", theme));

    if (!steps_.empty()) {
        column()->addSpacing(12);
        auto* forms = new QWidget;
        forms->setObjectName("steps");
        forms_ = new FirstFitLayout(forms);
        // A widget can have only one parent, so each form needs its own row. The order matters
        // too: the plain row is form 0 and the scroller form 1, which scrolls() relies on.
        stepRow_ = stepsRow(numbers, steps_, theme);
        forms_->addForm(stepRow_);
        forms_->addForm(new SidewaysScroll(stepsRow(numbers, steps_, theme)));
        column()->addWidget(forms);
    }

    if (!facts_.empty()) {
        column()->addSpacing(12);
        auto* divider = new QWidget;
        divider->setObjectName("divider");
        divider->setFixedHeight(1);
        // A plain QWidget paints no background by itself; auto fill makes it paint the palette's
        // Window colour, set just below.
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, theme.hairline);
        divider->setPalette(palette);
        column()->addWidget(divider);

        factLine_ = new QWidget;
        factLine_->setObjectName("facts");
        auto* flow = new FlowLayout(20, 4, factLine_);
        flow->setContentsMargins(0, 10, 0, 0);
        for (const auto& fact : facts_) flow->addWidget(factItem(fact, theme));
        column()->addWidget(factLine_);
    }
}

// forms_ is null when there are no steps, hence the check before asking for the form.
bool BoldFunnelCard::scrolls() const { return forms_ && forms_->shownForm() == 1; }

std::vector<QWidget*> BoldFunnelCard::connectors() const {
    std::vector<QWidget*> found;
    if (!stepRow_) return found;
    // Direct children only, since the connectors are added to the row itself. Each connector is
    // parented to the row before the step that follows it, so the list runs from left to right.
    for (QWidget* child : stepRow_->findChildren<QWidget*>("connector", Qt::FindDirectChildrenOnly))
        found.push_back(child);
    return found;
}

}  // namespace zentor
