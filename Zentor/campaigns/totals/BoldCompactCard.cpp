/*
 * Builds a low totals card: a title followed by label and value pairs in one flow. The money() and
 * funnel() factories are the way in; each constructs the card with its title, then appends a pair
 * for each number BoldTotals returns, in that order. If BoldTotals returns none, the card shows
 * its title alone.
 */
#include "Zentor/campaigns/totals/BoldCompactCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FlowLayout.h"
#include "ZentorCore/drill/BoldTotals.h"
#include "ZentorCore/drill/LookNumbers.h"

namespace zentor {

namespace {

// Shared by both cards: the headline stats carry a size of their own, which money() leaves unused.
constexpr double compactValueSize = 13;

}  // namespace

BoldCompactCard::BoldCompactCard(const std::string& title, const LookTheme& theme, QWidget* parent)
    : BoldCard(theme, parent) {
    // Replaces the 14 above and below set by BoldCard with 8, which takes 12 off the height.
    column()->setContentsMargins(18, 8, 18, 8);
    auto* line = new QWidget(this);
    line_ = new FlowLayout(18, 4, line);
    line_->setContentsMargins(0, 0, 0, 0);
    QLabel* heading = plainLabel(QString::fromStdString(title).toUpper(), line);
    heading->setObjectName("compactTitle");
    heading->setFont(pixelFont(10.5, QFont::Bold));
    setTextColor(heading, theme.text2);
    line_->addWidget(heading);
    column()->addWidget(line);
}

// Expects a value without a parent: the row hands it to the pair, and the flow hands the pair to
// the line's widget. The tooltip sits on the pair, so it serves label and value together.
void BoldCompactCard::addPair(const std::string& label, QWidget* value, const std::string& help) {
    auto* pair = new QWidget;
    pair->setToolTip(QString::fromStdString(help));
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    QLabel* text = plainLabel(label, pair);
    text->setFont(pixelFont(11.5));
    setTextColor(text, theme().text2);
    row->addWidget(text, 0, Qt::AlignVCenter);
    row->addWidget(value, 0, Qt::AlignVCenter);
    line_->addWidget(pair);
}

BoldCompactCard* BoldCompactCard::money(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent) {
    auto* card = new BoldCompactCard("Where the money went", theme, parent);
    card->setObjectName("boldMoneyCompact");
    for (const BoldTotals::Stat& stat : BoldTotals::headline(numbers)) {
        card->addPair(stat.label,
                      boldValue(stat.tile.value, stat.tile.isPlaceholder, compactValueSize, boldTint(stat.tint, theme)),
                      stat.tile.help);
    }
    return card;
}

BoldCompactCard* BoldCompactCard::funnel(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent) {
    auto* card = new BoldCompactCard("Funnel", theme, parent);
    card->setObjectName("boldFunnelCompact");
    for (const TotalsTile& step : BoldTotals::funnelSteps(numbers)) {
        card->addPair(step.label, boldValue(step.value, step.isPlaceholder, compactValueSize, std::nullopt), step.help);
    }
    return card;
}

}  // namespace zentor
