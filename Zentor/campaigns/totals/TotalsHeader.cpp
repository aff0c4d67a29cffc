/*
 * Shows the totals in the form the current look asks for, either classic tile groups built here or
 * a LookTotalsView. Input, look, width and the funnel switch are kept as state, and a change that
 * matters to the display leads to rebuild(), which throws the old content away and makes it anew.
 * In the classic look ClassicTotalsLayout decides from that state what appears, and makeClassic
 * turns its answer into widgets. The other looks follow their own width, so narrowness and the
 * funnel switch cause no rebuild there.
 */
#include "Zentor/campaigns/totals/TotalsHeader.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "Zentor/campaigns/totals/LookTotalsView.h"
#include "Zentor/campaigns/totals/Tile.h"
#include "Zentor/campaigns/totals/TileGroup.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FlowLayout.h"
#include "ZentorCore/drill/TotalsChoice.h"

namespace zentor {

TotalsHeader::TotalsHeader(double narrowBelow, QWidget* parent) : LookWidget(parent), narrowBelow_(narrowBelow) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

QMargins TotalsHeader::padding(AppLook look) {
    const int horizontal = look == AppLook::classic ? 16 : 20;
    const int vertical = look == AppLook::classic ? 10 : 12;
    return {horizontal, vertical, horizontal, vertical};
}

void TotalsHeader::setPadded(bool padded) {
    padded_ = padded;
    applyPadding();
}

// Runs after a change of padding or look, since the margins depend on both. The outer size stays
// the same, so no resize event would report the new inner width: a header 1000 wide with classic
// padding leaves 1000 - 2 * 16 = 968.
void TotalsHeader::applyPadding() {
    const QMargins margins = padded_ ? padding(look()) : QMargins();
    if (contentsMargins() == margins) return;
    setContentsMargins(margins);
    // A shown header has been measured; the room inside it changed with the padding.
    if (isVisible()) measure(contentsRect().width());
}

void TotalsHeader::setInput(const TotalsViewInput& input) {
    // Equal input keeps the widgets already built.
    if (input == input_ && built_) return;
    input_ = input;
    rebuild();
}

// The switch flips in any look, but only the classic one shows it; elsewhere the new state waits
// for the next classic build.
void TotalsHeader::toggleFunnel() {
    funnelOpen_ = !funnelOpen_;
    if (look() == AppLook::classic) rebuild();
}

// Worked out from the current state at each call and not stored, so it cannot lag behind a change.
ClassicTotalsLayout TotalsHeader::classicLayout() const {
    return ClassicTotalsLayout::make(input_, width_, narrowBelow_, funnelOpen_);
}

void TotalsHeader::measure(double width) {
    // Asked before width_ changes, so that only a flip of the answer rebuilds. Resizing within one
    // side of the limit leaves the tiles alone.
    const bool wasNarrow = isNarrow();
    width_ = width;
    if (isNarrow() != wasNarrow && look() == AppLook::classic) rebuild();
}

void TotalsHeader::resizeEvent(QResizeEvent* event) {
    LookWidget::resizeEvent(event);
    // The width inside the padding counts, as that is what the tiles can use.
    measure(contentsRect().width());
}

void TotalsHeader::lookChangedEvent() {
    // Goes first so that the content is built for the inner width the new look's margins leave.
    applyPadding();
    rebuild();
}

void TotalsHeader::rebuild() {
    built_ = true;
    if (content_) {
        // Out of the tree at once; deleted later, since the funnel button that asked for the
        // rebuild may still be in its click handler.
        content_->hide();
        // Losing its parent also takes the widget out of the layout, so the new content does not
        // share the space with it.
        content_->setParent(nullptr);
        content_->deleteLater();
        content_ = nullptr;
    }
    content_ = look() == AppLook::classic ? makeClassic() : makeLookTotals();
    if (content_) layout()->addWidget(content_);
    updateGeometry();
}

QWidget* TotalsHeader::makeClassic() {
    const ClassicTotalsLayout shown = classicLayout();
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("classicTotals"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* groups = new QWidget(content);
    auto* flow = new FlowLayout(22, 10, groups);
    flow->addWidget(new TileGroup("Money", shown.money, true, groups));
    // An empty group is left out, as it would show a title with no tiles under it.
    if (!shown.funnelGroup.empty()) flow->addWidget(new TileGroup("Funnel", shown.funnelGroup, false, groups));
    if (shown.funnelButton) {
        auto* button = new QPushButton(QStringLiteral("Funnel"), groups);
        button->setObjectName(QStringLiteral("funnelButton"));
        button->setFont(pixelFont(12));
        // The button is made anew with each toggle, so its arrow is set here from funnelOpen_ and
        // needs no update elsewhere.
        Symbols::apply(button, funnelOpen_ ? "chevron.down" : "chevron.right");
        button->setToolTip(QString::fromUtf8(funnelHelp));
        connect(button, &QPushButton::clicked, this, &TotalsHeader::toggleFunnel);
        flow->addWidget(button);
    }
    column->addWidget(groups);

    if (shown.caption) {
        auto* caption = plainLabel(QString::fromUtf8(TotalsChoice::filteredCaption), content);
        caption->setObjectName(QStringLiteral("filteredCaption"));
        caption->setFont(pixelFont(10));
        setTextColor(caption, palette().color(QPalette::PlaceholderText));
        column->addWidget(caption);
    }

    // The opened funnel gets small tiles without a group title, in a flow of its own below the
    // caption.
    if (!shown.openFunnel.empty()) {
        auto* open = new QWidget(content);
        open->setObjectName(QStringLiteral("openFunnel"));
        auto* tiles = new FlowLayout(8, 8, open);
        for (const TotalsTile& tile : shown.openFunnel) tiles->addWidget(new Tile(tile, false, open));
        column->addWidget(open);
    }
    // Room to spare goes below the tiles.
    column->addStretch(1);
    return content;
}

QWidget* TotalsHeader::makeLookTotals() {
    auto* view = new LookTotalsView(input_, this);
    view->setObjectName(QStringLiteral("lookTotals"));
    return view;
}

}  // namespace zentor
