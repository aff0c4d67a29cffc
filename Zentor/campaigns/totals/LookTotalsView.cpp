/*
 * Builds the cards for the current look inside one content widget and replaces that widget as a
 * whole when inputs or look change. Resizing and compact mode keep the cards: the first lays the
 * bold pair out again, the second swaps which holder is visible. Both rest on width_ and compact_,
 * which outlive a rebuild, so new cards come up in the arrangement last in force. Outside the bold
 * look pair_ and compactPair_ are null, and the methods that serve the bold cards test for that.
 */
#include "Zentor/campaigns/totals/LookTotalsView.h"

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/BoldCompactCard.h"
#include "Zentor/campaigns/totals/BoldFunnelCard.h"
#include "Zentor/campaigns/totals/BoldMoneyCard.h"
#include "Zentor/campaigns/totals/CalmFlow.h"
#include "Zentor/campaigns/totals/CalmKPIStrip.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/WeightedHStack.h"
#include "ZentorCore/drill/LookNumbers.h"
#include "ZentorCore/drill/TotalsChoice.h"

namespace zentor {

LookTotalsView::LookTotalsView(Inputs inputs, QWidget* parent)
    : LookWidget(parent), inputs_(std::move(inputs)), column_(new QVBoxLayout(this)) {
    setObjectName("lookTotals");
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    rebuild();
}

void LookTotalsView::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    rebuild();
}

void LookTotalsView::lookChangedEvent() {
    // The palette changes for many reasons; only a new look or scheme needs new cards.
    if (builtFor_ && *builtFor_ == theme() && builtLook_ == look()) return;
    rebuild();
}

void LookTotalsView::rebuild() {
    // This deletes all the cards and the caption with it, so the pointers to them are cleared
    // before anything can read them. On the first build content_ is null and the delete does
    // nothing.
    delete content_;
    pair_ = first_ = second_ = compactPair_ = nullptr;
    caption_ = nullptr;
    // Recorded for lookChangedEvent, which compares them with the current look and theme to skip
    // needless rebuilds.
    builtLook_ = look();
    builtFor_ = theme();
    const LookTheme& theme = *builtFor_;
    const LookNumbers numbers(inputs_.totals, inputs_.loadingMoney, inputs_.placeholder);

    content_ = new QWidget(this);
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    if (builtLook_ == AppLook::bold) {
        pair_ = new QWidget;
        pair_->setObjectName("boldCards");
        first_ = new BoldMoneyCard(numbers, theme, inputs_.rangeTitle, pair_);
        second_ = new BoldFunnelCard(numbers, theme, pair_);
        arrangeBoldCards();
        stack->addWidget(pair_);
        compactPair_ = new QWidget;
        compactPair_->setObjectName("boldCompactCards");
        auto* compactColumn = new QVBoxLayout(compactPair_);
        compactColumn->setContentsMargins(0, 0, 0, 0);
        compactColumn->setSpacing(8);
        compactColumn->addWidget(BoldCompactCard::money(numbers, theme, compactPair_));
        compactColumn->addWidget(BoldCompactCard::funnel(numbers, theme, compactPair_));
        stack->addWidget(compactPair_);
        // Must follow both addWidget calls: until the stack adopts them the holders have no
        // parent, and showing one would open it as a window of its own.
        showCompactOrFull();
    } else {
        first_ = new CalmKPIStrip(numbers, theme);
        second_ = new CalmFlow(numbers, theme);
        stack->addWidget(first_);
        stack->addWidget(second_);
    }
    if (inputs_.filteredCaption) {
        caption_ = plainLabel(std::string(TotalsChoice::filteredCaption));
        caption_->setObjectName("filteredCaption");
        caption_->setFont(pixelFont(10));
        setTextColor(caption_, theme.text2);
        stack->addWidget(caption_);
    }
    column_->addWidget(content_);
}

// Lays the two existing cards out for width_. Deleting a layout leaves its widgets alive, and the
// old one has to go first because a widget takes no second layout while it has one.
void LookTotalsView::arrangeBoldCards() {
    if (!pair_) return;
    delete pair_->layout();
    if (sideBySide()) {
        auto* row = new WeightedHStack({1.25, 1.0}, spacing, pair_);
        row->addWidget(first_);
        row->addWidget(second_);
    } else {
        auto* column = new QVBoxLayout(pair_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(spacing);
        column->addWidget(first_);
        column->addWidget(second_);
    }
}

// The flag is stored in the calm look too, where nothing else happens, and takes effect when bold
// cards are next built.
void LookTotalsView::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    showCompactOrFull();
}

void LookTotalsView::showCompactOrFull() {
    if (!pair_ || !compactPair_) return;
    pair_->setVisible(!compact_);
    compactPair_->setVisible(compact_);
}

// Asks the pair's layout rather than the view, whose own size hint leaves out a hidden pair. Cards
// 180 high over a caption 13 high give 180 + 12 + 13 = 205.
int LookTotalsView::fullHeight(int width) const {
    if (!pair_ || !pair_->layout()) return sizeHint().height();
    QLayout* cards = pair_->layout();
    int height = cards->hasHeightForWidth() ? cards->totalHeightForWidth(width) : cards->totalSizeHint().height();
    if (caption_) height += spacing + caption_->sizeHint().height();
    return height;
}

void LookTotalsView::resizeEvent(QResizeEvent* event) {
    LookWidget::resizeEvent(event);
    // Read before width_ is overwritten. Going from 920 to 880 turns true into false and stacks
    // the cards; from 950 to 920 nothing is laid out again.
    const bool wasSideBySide = sideBySide();
    width_ = event->size().width();
    // Only crossing the threshold changes the arrangement; the new one changes the height
    // alone, so it cannot start another round of resizing.
    if (sideBySide() != wasSideBySide) arrangeBoldCards();
}

}  // namespace zentor
