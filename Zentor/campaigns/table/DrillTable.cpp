#include "Zentor/campaigns/table/DrillTable.h"

#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/rowmenu/DrillRowMenu.h"
#include "Zentor/campaigns/table/DrillCellDelegate.h"
#include "Zentor/campaigns/table/DrillTableLooks.h"
#include "Zentor/campaigns/table/DrillTableModel.h"
#include "Zentor/campaigns/table/DrillTableTexts.h"
#include "Zentor/campaigns/table/FitTableColumns.h"
#include "Zentor/campaigns/table/LookTableGrid.h"
#include "Zentor/campaigns/table/LookTableStyle.h"
#include "Zentor/campaigns/table/SortArrowHeader.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/Pasteboard.h"
#include "Zentor/look/AppIconSource.h"
#include "Zentor/look/KeywordListSelection.h"
#include "Zentor/look/LookCard.h"
#include "Zentor/look/widgets/MouseDragMonitor.h"
#include "Zentor/look/widgets/NoHorizontalScroll.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/support/model/NotesModel.h"
#include "ZentorCore/rank/RowCopy.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace zentor {

namespace {

constexpr double nameMinWidth = 220;
constexpr double nameMaxWidth = 444;
constexpr int openWidth = 24;
// A width counts as the user's when a left-button drag ended at most this long before it.
constexpr std::chrono::milliseconds dragWindow{1500};

bool isRevenueCatColumn(DrillColumn column) {
    switch (column) {
        case DrillColumn::revenue:
        case DrillColumn::proceeds:
        case DrillColumn::appleCut:
        case DrillColumn::netProfit:
        case DrillColumn::profit:
        case DrillColumn::roas:
        case DrillColumn::netRoas:
        case DrillColumn::trials:
        case DrillColumn::purchases: return true;
        default: return false;
    }
}

}  // namespace

// The rows' view: Return opens, the menu key opens the row menu, and in the calm and bold looks
// it rules its rows with hairlines after painting them.
class DrillTable::View : public QTableView {
public:
    explicit View(DrillTable& table) : QTableView(&table), table_(table) {}

    std::optional<QColor> grid;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
        if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            if (table_.openOnReturn())
                event->accept();
            else
                event->ignore();
            return;
        }
        if (event->key() == Qt::Key_Menu) {
            const QModelIndex current = currentIndex();
            const QRect cell = visualRect(current);
            if (QMenu* menu = table_.rowMenu(current)) menu->popup(viewport()->mapToGlobal(cell.center()));
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        if (!paintRows(event)) QTableView::paintEvent(event);
        if (!grid) return;
        QPainter painter(viewport());
        LookTableGrid::paint(painter, *this, *grid);
    }

private:
    // Paints the cells as QTableView does, but takes each row's selection from the table's
    // flags: Qt's selection model tests every range of the selection for every painted cell,
    // which with a thousand scattered selected rows costs more than the painting. Qt paints when
    // it draws its own grid or alternating rows, right to left, or while the flags are stale.
    bool paintRows(QPaintEvent* event) {
        QAbstractItemModel* items = model();
        const std::vector<bool>& selected = table_.rowSelected_;
        if (!items || !itemDelegate() || showGrid() || alternatingRowColors() || isRightToLeft() ||
            int(selected.size()) != items->rowCount(rootIndex()))
            return false;
        QHeaderView* rows = verticalHeader();
        QHeaderView* columns = horizontalHeader();
        if (rows->count() == 0 || columns->count() == 0) return true;
        QStyleOptionViewItem base;
        initViewItemOption(&base);
        const QModelIndex current = currentIndex();
        const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
        const QModelIndex hover =
            viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex();
        // The painter clips to the region, so its bounding rectangle covers every dirty cell once.
        QRect dirty = event->region().boundingRect();
        dirty.setBottom(std::min(dirty.bottom(), rows->length() - rows->offset() - 1));
        dirty.setRight(std::min(dirty.right(), columns->length() - columns->offset() - 1));
        if (!dirty.isValid()) return true;
        int left = columns->visualIndexAt(dirty.left());
        int right = columns->visualIndexAt(dirty.right());
        const int top = rows->visualIndexAt(dirty.top());
        int bottom = rows->visualIndexAt(dirty.bottom());
        if (left < 0) left = 0;
        if (right < 0) right = columns->count() - 1;
        if (bottom < 0) bottom = rows->count() - 1;
        if (top < 0 || top > bottom) return true;
        QPainter painter(viewport());
        for (int visualRow = top; visualRow <= bottom; ++visualRow) {
            const int row = rows->logicalIndex(visualRow);
            if (rows->isSectionHidden(row)) continue;
            for (int visualColumn = left; visualColumn <= right; ++visualColumn) {
                const int column = columns->logicalIndex(visualColumn);
                if (columns->isSectionHidden(column)) continue;
                const QModelIndex index = items->index(row, column, rootIndex());
                if (!index.isValid()) continue;
                QStyleOptionViewItem option = base;
                option.rect = QRect(columnViewportPosition(column), rowViewportPosition(row), columnWidth(column),
                                    rowHeight(row));
                if (selected[std::size_t(row)] && (items->flags(index) & Qt::ItemIsSelectable))
                    option.state |= QStyle::State_Selected;
                if (index == hover) option.state |= QStyle::State_MouseOver;
                if (option.state & QStyle::State_Enabled) {
                    const bool enabled = items->flags(index) & Qt::ItemIsEnabled;
                    if (!enabled) option.state &= ~QStyle::State_Enabled;
                    option.palette.setCurrentColorGroup(enabled ? QPalette::Normal : QPalette::Disabled);
                }
                if (focus && index == current) option.state |= QStyle::State_HasFocus;
                style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
                itemDelegateForIndex(index)->paint(&painter, option, index);
            }
        }
        return true;
    }

    DrillTable& table_;
};

// What holds the rows' view: the bold look's card, plain otherwise.
class DrillTable::Card : public QWidget {
public:
    explicit Card(DrillTable& table) : QWidget(&table), table_(table) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (table_.look() != AppLook::bold) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintLookCard(painter, QRectF(rect()), table_.theme());
    }

private:
    DrillTable& table_;
};

DrillTable::DrillTable(CampaignsModel& model, AppSession* session, NotesModel* notes, NameMask* mask, TableKind kind,
                       std::string screen, QWidget* parent)
    : LookWidget(parent),
      campaigns_(model),
      session_(session),
      notes_(notes),
      mask_(mask),
      kind_(kind),
      screen_(std::move(screen)),
      now_([] { return Clock::now(); }) {
    MouseDragMonitor::shared();
    model_ = new DrillTableModel(this);
    model_->setNotes([this](const DrillRow& row) -> std::optional<std::string> {
        if (!notes_ || !session_) return std::nullopt;
        const RowNote* note = notes_->note(DrillRowMenu::noteKey(*session_, row));
        return note ? std::optional(note->text) : std::nullopt;
    });
    delegate_ = new DrillCellDelegate(*model_, this);

    card_ = new Card(*this);
    view_ = new View(*this);
    view_->setParent(card_);
    view_->setHorizontalHeader(new SortArrowHeader(view_));
    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->addWidget(view_);
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setFrameShape(QFrame::NoFrame);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    header->setMinimumSectionSize(openWidth);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NoHorizontalScroll::apply(*view_);
    fitter_ = new FitTableColumns(
        view_, [this](int logical) { return minimumWidth(logical); },
        [this](int logical) { return maximumWidth(logical); });

    connect(header, &QHeaderView::sectionResized, this, &DrillTable::headerResized);
    connect(header, &QHeaderView::sectionMoved, this, [this] { headerMoved(); });
    connect(header, &QHeaderView::sectionClicked, this, &DrillTable::headerClicked);
    connect(view_, &QAbstractItemView::doubleClicked, this, &DrillTable::openIndex);
    connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == model_->openColumn()) openIndex(index);
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionFromView(); });
    // A reset empties the view's selection until the table applies its own again.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { rowSelected_.clear(); });
    KeywordListSelection::attachCommands(
        *view_, this, [this] { copySelection(); }, [this](const QModelIndex& index) { return rowMenu(index); });
    card_->installEventFilter(this);

    spinner_ = new QTimer(this);
    spinner_->setInterval(80);
    connect(spinner_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 30) % 360;
        delegate_->setSpinnerAngle(angle_);
        view_->viewport()->update();
    });
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateSpinner(); });

    footer_ = new DrillTableFooter(this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(card_, 1);
    column->addWidget(footer_);

    auto relayoutOn = [this](auto* part, auto signal) { connect(part, signal, this, [this] { relayout(); }); };
    CampaignsFilters* filters = campaigns_.filters();
    relayoutOn(filters, &CampaignsFilters::columnChoiceChanged);
    relayoutOn(filters, &CampaignsFilters::columnHiddenChanged);
    relayoutOn(filters, &CampaignsFilters::columnOrderSavedChanged);
    relayoutOn(filters, &CampaignsFilters::columnWidthsChanged);
    relayoutOn(filters, &CampaignsFilters::widthsGenerationChanged);
    CampaignsRevenue* revenue = campaigns_.revenue();
    relayoutOn(revenue, &CampaignsRevenue::rcConfiguredChanged);
    relayoutOn(revenue, &CampaignsRevenue::rcStateChanged);
    relayoutOn(revenue, &CampaignsRevenue::kwLoadingChanged);
    relayoutOn(revenue, &CampaignsRevenue::attributionChanged);
    connect(campaigns_.tree(), &CampaignsTree::resultChanged, this, [this] { refreshFooter(); });
    connect(campaigns_.tree()->status(), &CampaignsLoadStatus::detailTextChanged, this, [this] { refreshFooter(); });
    connect(campaigns_.range(), &CampaignsRange::rangeSpecChanged, this, [this] { refreshFooter(); });
    connect(campaigns_.navigation(), &CampaignsNavigation::selectionsChanged, this, [this] {
        if (!selecting_) applySelection();
    });
    if (mask_)
        connect(mask_, &NameMask::enabledChanged, this, [this] {
            // Names shown again: the icon held back while they were hidden loads now.
            if (iconLoader_ && appIcon_) iconLoader_->request(*appIcon_);
            refreshFacts();
            relayout();
        });
    if (notes_) connect(notes_, &NotesModel::fileChanged, model_, &DrillTableModel::forgetCells);
    if (session_) connect(session_->bids(), &SessionBids::historyChanged, this, [this] { refreshFacts(); });

    applyLook();
}

DrillTable::~DrillTable() = default;

QTableView* DrillTable::view() const { return view_; }

const OrderedDrillRows& DrillTable::rows() const { return model_->rows(); }

const DrillColumnContext& DrillTable::columnContext() const { return model_->context(); }

std::vector<std::string> DrillTable::copyHeaders() const { return model_->context().copyHeaders(layout_.shown); }

void DrillTable::setRows(std::vector<DrillRow> rows, std::int64_t total) {
    setRows(std::make_shared<const std::vector<DrillRow>>(std::move(rows)), total);
}

void DrillTable::setRows(SharedDrillRows rows, std::int64_t total) {
    setRows(OrderedDrillRows(std::move(rows)), total);
}

void DrillTable::setRows(OrderedDrillRows rows, std::int64_t total) {
    const bool reorder = rows.sameRows(model_->rows());
    const bool otherTotal = total != total_;
    total_ = total;
    model_->setRows(std::move(rows));
    if (reorder) {
        if (otherTotal) refreshFooter();
        // Other rows may have come into sight.
        updateSpinner();
    } else {
        applyRowHeight();
        relayout();
    }
    applySelection();
}

void DrillTable::setOpen(Open open) {
    // The layout knows only whether rows open; screens hand their action on every render.
    const bool opened = bool(open_);
    open_ = std::move(open);
    if (bool(open_) != opened) relayout();
}

void DrillTable::setAppIcon(std::optional<QUrl> url, AppIconSource* loader) {
    if (url == appIcon_ && loader == iconLoader_) return;
    appIcon_ = std::move(url);
    if (iconLoader_) disconnect(iconLoader_, nullptr, this, nullptr);
    iconLoader_ = loader;
    auto show = [this] {
        delegate_->setAppIcon(iconLoader_ && appIcon_ ? iconLoader_->image(*appIcon_) : QImage());
        view_->viewport()->update();
    };
    if (iconLoader_ && appIcon_) {
        connect(iconLoader_, &AppIconSource::iconChanged, this, [this, show](const QUrl& changed) {
            if (appIcon_ && changed == *appIcon_) show();
        });
        iconLoader_->request(*appIcon_);
    }
    show();
}

void DrillTable::setRankFacts(const RankFacts& facts) {
    if (facts == rank_) return;
    rank_ = facts;
    refreshFacts();
    relayout();
}

void DrillTable::setNotes(std::optional<std::string> dailyNote, std::optional<std::string> coverageNote) {
    dailyNote_ = std::move(dailyNote);
    coverageNote_ = std::move(coverageNote);
    refreshFooter();
}

void DrillTable::setSort(const DrillSortOrder& order) {
    sort_ = order;
    QHeaderView* header = view_->horizontalHeader();
    if (order.empty()) {
        header->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    int section = 0;
    if (order.front().column) {
        const auto found = std::find(layout_.shown.begin(), layout_.shown.end(), *order.front().column);
        section = found == layout_.shown.end() ? -1 : int(found - layout_.shown.begin()) + 1;
    }
    header->setSortIndicator(section, order.front().ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

double DrillTable::minimumWidth(int logical) const {
    if (logical == 0) return nameMinWidth;
    if (logical == model_->openColumn()) return openWidth;
    const std::optional<DrillColumn> column = model_->columnAt(logical);
    return column ? ColumnLayout::minWidth(*column) : openWidth;
}

// Name never passes its maximum, however wide the table; a data column may grow to the larger
// of its own maximum and its laid-out width, as the user may drag it.
double DrillTable::maximumWidth(int logical) const {
    if (logical == 0) return nameMaxWidth;
    if (logical == model_->openColumn()) return openWidth;
    const std::optional<DrillColumn> column = model_->columnAt(logical);
    if (!column) return openWidth;
    return std::max(ColumnLayout::maxWidth(*column), layout_.width(*column));
}

void DrillTable::relayout() {
    ++layoutsMade_;
    const DrillScreenKind screenKind = kind_.screenKind();
    const auto& hiddenByKind = campaigns_.filters()->columnHidden();
    const auto hidden = hiddenByKind.find(screenKind);
    const double width = look() == AppLook::bold ? width_ - 24 : width_;
    layout_ =
        ColumnLayout::resolve(screenKind, kind_.showAdGroup(), campaigns_.filters()->chosenColumns(screenKind),
                              hidden == hiddenByKind.end() ? std::set<DrillColumn>{} : hidden->second,
                              campaigns_.filters()->savedOrder(screenKind),
                              campaigns_.rows()->columnAvailability(model_->rows(), rank_.loaded, kind_.isKeywords()),
                              width, bool(open_), campaigns_.filters()->savedWidths(screenKind));
    const std::string identity =
        DrillTableTexts::tableIdentity(layout_.shown, campaigns_.rows()->rowMask() != nullptr,
                                       campaigns_.filters()->widthsGeneration(), look() != AppLook::classic, width_);
    refreshContext();
    if (identity != identity_ || layout_.shown != model_->shown() || bool(open_) != model_->hasOpen()) {
        identity_ = identity;
        rebuildColumns();
    } else {
        applyWidths(true);
    }
    refreshFooter();
    updateSpinner();
}

void DrillTable::rebuildColumns() {
    adjusting_ = true;
    model_->setColumns(layout_.shown, bool(open_));
    QHeaderView* header = view_->horizontalHeader();
    // The laid-out order again, then the laid-out widths.
    for (int logical = 0; logical < header->count(); ++logical) {
        const int visual = header->visualIndex(logical);
        if (visual != logical) header->moveSection(visual, logical);
    }
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    for (std::size_t i = 0; i < layout_.shown.size(); ++i)
        header->setSectionResizeMode(int(i) + 1, QHeaderView::Interactive);
    if (open_) header->setSectionResizeMode(model_->openColumn(), QHeaderView::Fixed);
    adjusting_ = false;
    applyWidths(false);
    setSort(sort_);
    applySelection();
}

void DrillTable::applyWidths(bool keepUserWidths) {
    QHeaderView* header = view_->horizontalHeader();
    adjusting_ = true;
    // The fit waits until every column has its laid-out width: fitting after each one would
    // squeeze the columns still to come into what the first one took.
    const bool fitting = fitter_->isActive();
    fitter_->setActive(false);
    auto place = [header](int logical, double width) {
        const int points = int(std::lround(width));
        if (header->sectionSize(logical) != points) header->resizeSection(logical, points);
    };
    place(0, std::clamp(layout_.nameWidth, nameMinWidth, nameMaxWidth));
    for (std::size_t i = 0; i < layout_.shown.size(); ++i) {
        const DrillColumn column = layout_.shown[i];
        // A width the user set stays until the columns are made anew; the others follow the layout.
        const auto own = customization_.widths.find(rawValue(column));
        const double ideal = layout_.width(column);
        place(int(i) + 1, keepUserWidths && own != customization_.widths.end()
                              ? own->second
                              : std::clamp(ideal, ColumnLayout::minWidth(column), maximumWidth(int(i) + 1)));
    }
    if (open_) place(model_->openColumn(), openWidth);
    adjusting_ = false;
    fitter_->setActive(fitting);
}

void DrillTable::refreshFacts() {
    DrillCellFacts facts;
    facts.look = look();
    facts.kind = kind_;
    facts.rankLoading = rank_.loading;
    facts.dailyNewestDay = rank_.dailyNewestDay;
    facts.mask = campaigns_.rows()->rowMask();
    if (session_) {
        facts.bidHistory = &session_->bids()->history();
        facts.reportEnd = session_->keywordRows()->reportEnd();
    }
    facts.now = std::chrono::system_clock::now();
    model_->setFacts(std::move(facts));
}

void DrillTable::refreshContext() {
    model_->setContext(DrillColumnContext::make(model_->rows(), rank_.source, rank_.dailyNewestDay, rank_.period,
                                                campaigns_.revenue()->revenueLoading(kind_.isKeywords())));
}

void DrillTable::refreshFooter() {
    DrillTableFooter::Content content;
    content.count = DrillTableTexts::count(std::int64_t(model_->rows().size()), total_, kind_);
    content.hiddenColumns = DrillTableTexts::hiddenColumns(std::int64_t(layout_.droppedForWidth.size()));
    content.coverageNote = coverageNote_;
    content.dailyNote = dailyNote_;
    content.rankLoading = rank_.loading;
    content.revenueLoading = campaigns_.revenue()->revenueLoading(kind_.isKeywords());
    content.detail = campaigns_.tree()->status()->detailText().value_or("");
    if (const auto& result = campaigns_.tree()->result()) {
        const TimePoint today = Days::day(std::chrono::system_clock::now(), ZonedCalendar::current());
        content.range = DrillTableTexts::rangeLine(campaigns_.range()->rangeSpec(), today, result->range);
    }
    footer_->setContent(content);
}

void DrillTable::applySelection() {
    markSelected(campaigns_.navigation()->selection(screen_));
    selecting_ = true;
    KeywordListSelection::apply(*view_, int(rowSelected_.size()), model_->columnCount() - 1,
                                [&](int row) { return bool(rowSelected_[std::size_t(row)]); });
    selecting_ = false;
}

void DrillTable::markSelected(const std::set<std::string>& ids) {
    const OrderedDrillRows& rows = model_->rows();
    rowSelected_.assign(rows.size(), false);
    if (ids.empty()) return;
    // One hashed look-up a row; a table holds tens of thousands.
    const std::unordered_set<std::string_view> chosen(ids.begin(), ids.end());
    for (std::size_t row = 0; row < rows.size(); ++row) rowSelected_[row] = chosen.contains(rows[row].id);
}

void DrillTable::selectionFromView() {
    if (selecting_) return;
    const OrderedDrillRows& rows = model_->rows();
    std::set<std::string> ids = KeywordListSelection::gather(
        *view_, campaigns_.navigation()->selection(screen_),
        [&](int row) { return row < int(rows.size()) ? &rows[std::size_t(row)].id : nullptr; },
        [&](const std::string& id) { return model_->rowOf(id) >= 0; });
    markSelected(ids);
    selecting_ = true;
    campaigns_.navigation()->setSelection(std::move(ids), screen_);
    selecting_ = false;
}

std::vector<DrillRow> DrillTable::selectedRows() const {
    const std::set<std::string> ids = campaigns_.navigation()->selection(screen_);
    std::vector<DrillRow> rows;
    for (const DrillRow& row : model_->rows())
        if (ids.count(row.id)) rows.push_back(row);
    return rows;
}

void DrillTable::headerResized(int logical, int, int newSize) {
    if (adjusting_ || fitter_->isFitting()) return;
    const std::optional<DrillColumn> column = model_->columnAt(logical);
    if (!column) return;
    const std::string id = rawValue(*column);
    customization_.widths[id] = newSize;
    // The header names the section the user resized; the fit's own changes to the others do not
    // reach here, so the map handed on holds that section alone.
    widthChanged({{id, double(newSize)}});
}

void DrillTable::widthChanged(const std::map<std::string, double>& widths) {
    if (now_() - MouseDragMonitor::shared().lastDrag() >= dragWindow) return;
    const auto dragged = ColumnLayout::dragged(widths, layout_.widths, layout_.shown);
    if (!dragged) return;
    campaigns_.filters()->setColumnWidth(dragged->first, kind_.screenKind(), dragged->second);
}

void DrillTable::headerMoved() {
    if (adjusting_) return;
    QHeaderView* header = view_->horizontalHeader();
    // Name stays first and Open last.
    adjusting_ = true;
    if (header->visualIndex(0) != 0) header->moveSection(header->visualIndex(0), 0);
    if (open_ && header->visualIndex(model_->openColumn()) != header->count() - 1)
        header->moveSection(header->visualIndex(model_->openColumn()), header->count() - 1);
    adjusting_ = false;
    std::vector<std::string> ids;
    for (int visual = 0; visual < header->count(); ++visual)
        if (const std::optional<DrillColumn> column = model_->columnAt(header->logicalIndex(visual)))
            ids.push_back(rawValue(*column));
    if (ids == customization_.order) return;
    customization_.order = ids;
    orderChanged(ids);
}

void DrillTable::orderChanged(const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    const std::vector<DrillColumn> order = ColumnLayout::reorderShown(layout_.shown, ids);
    if (order == layout_.shown) return;
    customization_ = {};
    campaigns_.filters()->setColumnOrder(order, kind_.screenKind());
    relayout();
}

void DrillTable::headerClicked(int logical) {
    if (logical == model_->openColumn()) return;
    std::optional<DrillColumn> column;
    if (logical != 0) {
        column = model_->columnAt(logical);
        if (!column) return;
    }
    // The header flips its own indicator on a click; the screen's order decides what it shows.
    setSort(sort_);
    emit sortRequested(DrillCells::sortAfterClick(sort_, column));
}

void DrillTable::openIndex(const QModelIndex& index) {
    if (!open_ || !index.isValid() || index.row() >= int(model_->rows().size())) return;
    open_(model_->rows()[std::size_t(index.row())].entityId);
}

bool DrillTable::openOnReturn() {
    if (!open_) return false;
    const std::set<std::string> ids = campaigns_.navigation()->selection(screen_);
    if (ids.size() != 1) return false;
    const int row = model_->rowOf(*ids.begin());
    if (row < 0) return false;
    open_(model_->rows()[std::size_t(row)].entityId);
    return true;
}

void DrillTable::copySelection() {
    std::vector<std::string> names;
    for (const DrillRow& row : selectedRows()) names.push_back(row.displayName(campaigns_.rows()->rowMask()));
    if (names.empty()) return;
    copyToPasteboard(RowCopy::lines(names));
}

QMenu* DrillTable::rowMenu(const QModelIndex& index) {
    if (!index.isValid() || !notes_ || !mask_) return nullptr;
    // The rows it opens on: the selection when the row is part of it, else that row alone.
    std::vector<DrillRow> rows;
    if (view_->selectionModel()->isRowSelected(index.row(), {}))
        rows = selectedRows();
    else
        rows.push_back(model_->rows()[std::size_t(index.row())]);
    return DrillRowMenuView::create(DrillRowMenuContext{session_.data(), *notes_, *mask_, kind_, open_},
                                    std::move(rows), layout_.shown, copyHeaders(), this);
}

void DrillTable::scrollToSelection() {
    QTimer::singleShot(0, this, [this] {
        const std::set<std::string> ids = campaigns_.navigation()->selection(screen_);
        if (ids.empty()) return;
        const OrderedDrillRows& rows = model_->rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (!ids.count(rows[row].id)) continue;
            view_->scrollTo(model_->index(int(row), 0), QAbstractItemView::PositionAtCenter);
            return;
        }
    });
}

bool DrillTable::spinnerRunning() const { return spinner_->isActive(); }

void DrillTable::updateSpinner() {
    bool pending = false;
    if (model_->context().loadingMoney && std::any_of(layout_.shown.begin(), layout_.shown.end(), isRevenueCatColumn) &&
        !model_->rows().empty()) {
        const int first = std::max(view_->rowAt(0), 0);
        int last = view_->rowAt(view_->viewport()->height() - 1);
        if (last < 0) last = int(model_->rows().size()) - 1;
        for (int row = first; row <= last && !pending; ++row) pending = !model_->rows()[std::size_t(row)].attributed;
    }
    if (pending && !spinner_->isActive()) spinner_->start();
    if (!pending) spinner_->stop();
}

void DrillTable::applyLook() {
    const AppLook shown = look();
    const LookTheme theme = this->theme();
    delegate_->setLook(shown, colorSchemeOf(palette()));
    applyLookTableStyle(*view_, shown);
    view_->grid = shown == AppLook::classic ? std::nullopt : std::optional(theme.hairline);
    LookTableGrid::apply(*view_, view_->grid);
    applyRowHeight();
    // The layout keeps room for gaps between the columns and around the table that Qt's header
    // does not draw; the first column, Name, takes it up so that the columns end at the edge.
    fitter_->setFill(shown != AppLook::classic);
    fitter_->setActive(shown != AppLook::classic);
    auto* column = static_cast<QVBoxLayout*>(QWidget::layout());
    const int padding = shown == AppLook::bold ? 20 : 0;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(shown == AppLook::bold ? 8 : 0);
    card_->layout()->setContentsMargins(shown == AppLook::bold ? QMargins(1, 1, 1, 1) : QMargins());
    card_->update();
    refreshFacts();
    relayout();
}

// The look's row height, with room for the search note under a name when a row has one.
void DrillTable::applyRowHeight() {
    const OrderedDrillRows& rows = model_->rows();
    const bool notes = std::any_of(rows.begin(), rows.end(), [](const DrillRow& row) { return row.note.has_value(); });
    const int height = rowHeight(look()) + (notes ? 12 : 0);
    if (view_->verticalHeader()->defaultSectionSize() != height) view_->verticalHeader()->setDefaultSectionSize(height);
}

void DrillTable::lookChangedEvent() { applyLook(); }

void DrillTable::showEvent(QShowEvent* event) {
    LookWidget::showEvent(event);
    scrollToSelection();
}

bool DrillTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == card_ && event->type() == QEvent::Resize) {
        const double width = card_->width();
        if (width != width_) {
            width_ = width;
            relayout();
        }
    }
    return LookWidget::eventFilter(watched, event);
}

}  // namespace zentor
