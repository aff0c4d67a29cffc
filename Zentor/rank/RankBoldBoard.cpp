/*
 * Stacks a header, a list of cards and a bottom bar and keeps them in step with the session.
 * Changes arrive as signals: new rows, notes or masking rebuild the model, a new width may change
 * the column flags, and a new session selection is applied to the list. User actions travel the
 * other way, as a selection or raise targets set on the session. The model holds the rows and the
 * delegate holds the theme and flags they are drawn with, so a rebuild refreshes both before the
 * bar's counts.
 */
#include "Zentor/rank/RankBoldBoard.h"

#include <QItemSelectionModel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/Pasteboard.h"
#include "Zentor/look/KeywordListSelection.h"
#include "Zentor/rank/BoldBoardHeader.h"
#include "Zentor/rank/BoldBoardList.h"
#include "Zentor/rank/BoldBoardModel.h"
#include "Zentor/rank/BoldCardDelegate.h"
#include "Zentor/rank/KeywordBottomBar.h"
#include "Zentor/rank/KeywordRowMenu.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/support/model/NotesModel.h"

#include <algorithm>
#include <set>
#include <vector>

namespace zentor {

// The given mask wins over the session's. Both may be null, and the pointer also turns null when
// the mask is destroyed; names then count as shown and there is no row menu.
RankBoldBoard::RankBoldBoard(const KeywordScreenParts& session, NameMask* mask, QWidget* parent)
    : LookWidget(parent),
      session_(session),
      mask_(mask ? mask : session.mask),
      flags_(BoldColumns::flags(BoldColumns::unmeasuredWidth)) {
    setObjectName(QStringLiteral("boldBoard"));
    model_ = new BoldBoardModel(session_, mask_.data(), this);
    delegate_ = new BoldCardDelegate(*model_, this);

    header_ = new BoldBoardHeader(this);
    view_ = new BoldBoardList(this);
    view_->setObjectName(QStringLiteral("boldBoardList"));
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setMouseTracking(true);
    // The cards draw their own selected state; the list draws no background of its own.
    view_->setAutoFillBackground(false);
    view_->viewport()->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(view_, 1);
    bottomBar_ = new KeywordBottomBar(session_, this);
    layout->addWidget(bottomBar_);

    KeywordListSelection::attachCommands(
        *view_, this, [this] { copySelection(); }, [this](const QModelIndex& index) { return menuFor(index); });
    connect(delegate_, &BoldCardDelegate::raiseRequested, this, &RankBoldBoard::raiseRow);
    // Must come after setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RankBoldBoard::pushSelectionToSession);
    // Only a reset loses the selection: cards the model announces one by one keep theirs.
    connect(model_, &QAbstractItemModel::modelReset, this, &RankBoldBoard::pullSelectionFromSession);
    // A scroll bar that comes or goes changes the viewport's width, so the header has to be
    // aligned again.
    connect(view_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &RankBoldBoard::updateHeader);
    connect(session_.rows, &SessionRows::rowsChanged, this, &RankBoldBoard::rebuildRows);
    // Test bids and the bid history reach the rows through rowsChanged: one rebuild per change.
    connect(session_.state, &KeywordScreenState::selectionChanged, this, &RankBoldBoard::pullSelectionFromSession);
    if (auto* notes = model_->notes()) connect(notes, &NotesModel::fileChanged, this, &RankBoldBoard::rebuildRows);
    if (mask_)
        connect(mask_.data(), &NameMask::enabledChanged, this, [this] {
            // A new list: the masked texts at once, and the scroll position starts over.
            rebuildRows();
            view_->scrollToTop();
        });

    // The signals above tell only of later changes, so the present theme, counts and selection are
    // applied by hand once.
    applyTheme();
    updateBottomBar();
    pullSelectionFromSession();
}

RankBoldBoard::~RankBoldBoard() = default;

bool RankBoldBoard::namesHidden() const { return mask_ && mask_->enabled(); }

void RankBoldBoard::resizeEvent(QResizeEvent* event) {
    LookWidget::resizeEvent(event);
    width_ = event->size().width();
    applyWidth();
}

void RankBoldBoard::lookChangedEvent() { applyTheme(); }

// Most resizes leave the column flags as they are, and then only the header's right end needs
// work. Changed flags go to the delegate and header through applyTheme(), and to the bar as a new
// hidden count.
void RankBoldBoard::applyWidth() {
    const BoldColumnFlags flags = BoldColumns::flags(width_);
    if (flags == flags_) {
        updateHeader();
        return;
    }
    flags_ = flags;
    applyTheme();
    updateBottomBar();
}

void RankBoldBoard::applyTheme() {
    // The board only ever stands in the bold look; the palette gives light or dark.
    const ColorScheme scheme = colorSchemeOf(palette());
    delegate_->setState(AppLooks::theme(AppLook::bold, scheme), scheme, flags_, namesHidden());
    updateHeader();
    view_->viewport()->update();
}

void RankBoldBoard::updateHeader() {
    // The header's columns end where the cards' do, also when a scroll bar narrows the list.
    const double scrollBar = view_->width() - view_->viewport()->width();
    // The list has no frame, so view minus viewport is the scroll bar's width: 800 - 785 adds 15
    // to the cell padding. The lower bound of 0 keeps the inset from falling below that padding.
    header_->setState(flags_, AppLooks::theme(AppLook::bold, colorSchemeOf(palette())),
                      BoldCardDelegate::cellPadding + std::max(0.0, scrollBar));
}

void RankBoldBoard::rebuildRows() {
    // The delegate learns first whether names are hidden, so that the rebuilt rows are drawn with
    // the matching state.
    applyTheme();
    model_->rebuild();
    updateBottomBar();
}

void RankBoldBoard::updateBottomBar() {
    // Counts the cards, not the model's rows, because rows without a card, such as group headers,
    // are no keywords.
    bottomBar_->setCounts(static_cast<int>(model_->cards().size()), model_->markedCount(), hiddenColumns());
}

void RankBoldBoard::raiseRow(const QString& rowId) {
    // The id is looked up at the time of the click; if it no longer leads to a card, nothing
    // happens.
    const int row = model_->rowOf(rowId.toStdString());
    const BoldCardDisplay* card = model_->cardAt(row);
    if (!card) return;
    // This keyword alone, whatever else is selected.
    session_.sheets->setRaiseTargets(std::vector<KeywordRankStatus>{*card->row->status});
}

// Rows without a card answer null and so contribute no id. The last function tells whether an id
// from the session's present selection has a row here.
void RankBoldBoard::pushSelectionToSession() {
    session_.state->setSelection(KeywordListSelection::gather(
        *view_, session_.state->selection(),
        [this](int row) {
            const BoldCardDisplay* card = model_->cardAt(row);
            return card ? &card->row->rowId : nullptr;
        },
        [this](const std::string& id) { return model_->rowOf(id) >= 0; }));
}

void RankBoldBoard::pullSelectionFromSession() {
    const auto& selected = session_.state->selection();
    // The list has a single column, hence 0 as the last one. Rows without a card answer false and
    // stay unselected.
    KeywordListSelection::apply(*view_, model_->rowCount(), 0, [&](int row) {
        const BoldCardDisplay* card = model_->cardAt(row);
        return card && selected.count(card->row->rowId) > 0;
    });
}

// An invalid index becomes row -1, which has no card. The menu takes the mask by reference, so
// without a mask there is none.
KeywordRowMenu* RankBoldBoard::menuFor(const QModelIndex& index) {
    const BoldCardDisplay* card = model_->cardAt(index.isValid() ? index.row() : -1);
    if (!card || !mask_) return nullptr;
    return KeywordRowMenu::forRow(session_, card->row->rowId, *mask_, this, model_->notes());
}

// Walks the cards rather than the selected ids, so an id without a card drops out: with a, b and c
// selected and only b on the board, b alone is copied.
std::optional<std::string> RankBoldBoard::copyItems() const {
    const auto& selected = session_.state->selection();
    std::vector<const KeywordRankStatus*> statuses;
    for (const auto& card : model_->cards())
        if (selected.count(card.row->rowId)) statuses.push_back(card.row->status);
    return KeywordListSelection::copyText(statuses, mask_.data());
}

void RankBoldBoard::copySelection() {
    if (const auto text = copyItems()) copyToPasteboard(*text);
}

}  // namespace zentor
