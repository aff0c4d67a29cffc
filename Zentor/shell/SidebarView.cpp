#include "Zentor/shell/SidebarView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/AppIconSource.h"
#include "Zentor/look/AppIconView.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/look/widgets/WrappedText.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/models/SessionRegistry.h"

namespace zentor {

namespace {

// A state line: its symbol or busy indicator inset from the left, its text after that.
constexpr int stateInset = 14;
constexpr int symbolSize = 14;
constexpr int leadingGap = 6;
constexpr int oneLineHeight = 24;

SidebarRow::Kind kindOf(const QModelIndex& index) {
    return static_cast<SidebarRow::Kind>(index.data(SidebarView::kindRole).toInt());
}

// The lines a state line may take: the error line all it needs, a failed account's message
// three, the fixed texts one.
int lineLimit(SidebarRow::Kind kind) {
    switch (kind) {
        case SidebarRow::Kind::error: return 0;
        case SidebarRow::Kind::failed: return SidebarDelegate::failedLines;
        default: return 1;
    }
}

// Up and Down step over headers and state lines, so they run from the last app of one
// account on to the first app of the next.
class SidebarList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        if (action != MoveDown && action != MoveUp) return QListWidget::moveCursor(action, modifiers);
        const int step = action == MoveDown ? 1 : -1;
        const int from = currentIndex().isValid() ? currentRow() : (step > 0 ? -1 : count());
        for (int row = from + step; row >= 0 && row < count(); row += step) {
            if (item(row)->flags() & Qt::ItemIsSelectable) return indexFromItem(item(row));
        }
        return currentIndex();
    }
};

}  // namespace

SidebarView::SidebarView(AppModel* model, NameMask* mask, QWidget* parent, AppIconSource* icons)
    : QWidget(parent),
      model_(model),
      mask_(mask),
      icons_(icons != nullptr ? icons : (model != nullptr ? model->iconLoader() : nullptr)) {
    setObjectName(QStringLiteral("sidebar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout();
    bar->setContentsMargins(8, 4, 8, 4);
    bar->addStretch(1);
    reload_ = new QToolButton(this);
    reload_->setObjectName(QStringLiteral("reloadAccounts"));
    reload_->setText(QString::fromUtf8(Sidebar::reloadTitle));
    reload_->setToolTip(QString::fromUtf8(Sidebar::reloadTitle));
    reload_->setAutoRaise(true);
    connect(reload_, &QToolButton::clicked, this, [this] {
        if (model_) model_->accounts()->load();
    });
    bar->addWidget(reload_);
    column->addLayout(bar);

    list_ = new SidebarList(this);
    list_->setObjectName(QStringLiteral("sidebarList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setItemDelegate(new SidebarDelegate(this));
    list_->setUniformItemSizes(false);
    // Wrapped lines take a new height when the column's width changes.
    list_->setResizeMode(QListView::Adjust);
    column->addWidget(list_, 1);

    progress_ = new QProgressBar(list_);
    progress_->setObjectName(QStringLiteral("accountsProgress"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedSize(120, 8);
    progress_->hide();

    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (updatingSelection_ || !model_) return;
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (selected.isEmpty()) {
            // A click on a header or a state line selects nothing: the list keeps showing the
            // model's selection, and the sidebar only ever writes an app's key.
            followSelection();
            return;
        }
        const QVariant key = selected.front()->data(keyRole);
        if (key.canConvert<AppKey>()) model_->sessions()->setSelection(key.value<AppKey>());
    });

    if (model_) {
        // Several changes in one turn of the event loop rebuild the list once.
        auto queue = [this] {
            if (rebuildQueued_) return;
            rebuildQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                rebuildQueued_ = false;
                rebuild();
            });
        };
        connect(model_->accounts(), &AppAccounts::accountsChanged, this, queue);
        connect(model_->accounts(), &AppAccounts::errorChanged, this, queue);
        connect(model_->metadata(), &AppMetadataStore::appNamesChanged, this, queue);
        connect(model_->metadata(), &AppMetadataStore::appIconsChanged, this, queue);
        connect(model_->accounts(), &AppAccounts::loadingChanged, this, [this] { updateChrome(); });
        connect(model_->accounts(), &AppAccounts::credentialsChanged, this, [this] { updateChrome(); });
        connect(model_->sessions(), &SessionRegistry::selectionChanged, this, [this] { followSelection(); });
    }
    if (mask_) {
        connect(mask_, &NameMask::enabledChanged, this, [this] { rebuild(); });
    }
    if (icons_) {
        connect(icons_, &AppIconSource::iconChanged, list_->viewport(), [this] { list_->viewport()->update(); });
    }
    updateColors();
    rebuild();
}

void SidebarView::setLook(AppLook look) {
    if (look == look_) return;
    look_ = look;
    rebuild();
    update();
}

AppIconSource* SidebarView::icons() const { return icons_; }

bool SidebarView::progressShown() const { return !progress_->isHidden(); }

void SidebarView::rebuild() {
    if (!model_ || mask_ == nullptr) return;
    rows_ = Sidebar::rows(*model_, *mask_);
    updateColors();
    updatingSelection_ = true;
    list_->clear();
    const int iconSize = look_ == AppLook::classic ? 32 : 28;
    const int padding = look_ == AppLook::classic ? 0 : 6;
    for (const SidebarRow& row : rows_) {
        auto* item = new QListWidgetItem(QString::fromStdString(row.text));
        item->setData(kindRole, static_cast<int>(row.kind));
        item->setData(detailRole, QString::fromStdString(row.detail));
        item->setData(dimmedRole, row.dimmed);
        item->setData(iconSizeRole, iconSize);
        item->setData(paddingRole, padding);
        if (row.icon) {
            item->setData(iconUrlRole, *row.icon);
            if (icons_) icons_->request(*row.icon);
        }
        if (!row.symbol.empty()) {
            item->setData(Qt::DecorationRole, Symbols::tinted(row.symbol, colors_.secondary));
            item->setData(Qt::UserRole + 50, QString::fromStdString(row.symbol));
        }
        if (!row.help.empty()) {
            item->setToolTip(QString::fromStdString(row.help));
        } else if (row.kind == SidebarRow::Kind::failed) {
            // The message may need more than the lines it is given.
            item->setToolTip(QString::fromStdString(row.text));
        }
        if (row.key) {
            item->setData(keyRole, QVariant::fromValue(*row.key));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            item->setFlags(Qt::ItemIsEnabled);
        }
        list_->addItem(item);
        if (row.kind == SidebarRow::Kind::loading) {
            auto* busy = new BusySpinner();
            busy->setObjectName(QStringLiteral("loadingAppsSpinner"));
            busy->setColor(colors_.secondary);
            list_->setItemWidget(item, busy);
        }
    }
    updatingSelection_ = false;
    followSelection();
    updateChrome();
}

void SidebarView::followSelection() {
    if (!model_) return;
    updatingSelection_ = true;
    const std::optional<AppKey>& selection = model_->sessions()->selection();
    QListWidgetItem* match = nullptr;
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        const QVariant key = item->data(keyRole);
        if (selection && key.canConvert<AppKey>() && key.value<AppKey>() == *selection) match = item;
    }
    if (match != nullptr) {
        list_->setCurrentItem(match);
        match->setSelected(true);
    } else {
        list_->clearSelection();
    }
    updatingSelection_ = false;
    list_->viewport()->update();
}

void SidebarView::updateChrome() {
    if (!model_) return;
    reload_->setEnabled(Sidebar::reloadEnabled(*model_));
    progress_->setVisible(Sidebar::showsProgress(*model_));
    placeProgress();
    updateColors();

    // The bold look paints the whole sidebar with its ink. Only the roles it sets are its own:
    // the rest, and every role in the other looks, follow the window as it changes.
    QPalette palette;
    if (look_ == AppLook::bold) {
        palette.setColor(QPalette::Window, colors_.background);
        palette.setColor(QPalette::Base, colors_.background);
        palette.setColor(QPalette::WindowText, colors_.text);
        palette.setColor(QPalette::Text, colors_.text);
        palette.setColor(QPalette::ButtonText, colors_.text);
        palette.setColor(QPalette::PlaceholderText, colors_.secondary);
        setAutoFillBackground(true);
    } else {
        setAutoFillBackground(false);
    }
    settingPalette_ = true;
    list_->setPalette(palette);
    setPalette(palette);
    settingPalette_ = false;
}

void SidebarView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || settingPalette_) return;
    const QPalette window = parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette();
    if (Sidebar::colors(look_, window) != colors_) rebuild();
}

void SidebarView::updateColors() {
    const QPalette window = parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette();
    const SidebarColors next = Sidebar::colors(look_, window);
    if (next == colors_) return;
    colors_ = next;
    // The theme draws its symbols in one grey, unreadable on the bold ink.
    Symbols::apply(reload_, "arrow.triangle.2.circlepath", colors_.symbol);
    list_->viewport()->update();
}

void SidebarView::placeProgress() {
    const QSize area = list_->viewport()->size();
    progress_->move((area.width() - progress_->width()) / 2, (area.height() - progress_->height()) / 2);
}

void SidebarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeProgress();
}

SidebarDelegate::SidebarDelegate(SidebarView* view) : QStyledItemDelegate(view), view_(view) {}

QFont SidebarDelegate::stateFont() { return pixelFont(12); }

QRect SidebarDelegate::stateTextRect(const QRect& row, const QModelIndex& index) {
    int left = row.left() + stateInset;
    if (kindOf(index) == SidebarRow::Kind::loading || !qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).isNull()) {
        left += symbolSize + leadingGap;
    }
    return {left, row.top() + 4, row.right() - left - 8, row.height() - 8};
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const SidebarRow::Kind kind = kindOf(index);
    if (kind == SidebarRow::Kind::app) {
        const int iconSize = index.data(SidebarView::iconSizeRole).toInt();
        const int padding = index.data(SidebarView::paddingRole).toInt();
        return {option.rect.width(), std::max(iconSize, 34) + 2 * padding + 4};
    }
    if (kind == SidebarRow::Kind::header) return {option.rect.width(), 28};
    const int width = view_->list()->viewport()->width();
    const QRect text = stateTextRect(QRect(0, 0, width, oneLineHeight), index);
    const WrappedText wrapped = wrapText(index.data().toString(), stateFont(), text.width(), lineLimit(kind));
    return {width, std::max(oneLineHeight, wrapped.height + 8)};
}

void SidebarDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex&) const {
    // The only widget in the list: the busy indicator of a loading row, where a symbol goes.
    const QRect& row = option.rect;
    editor->setGeometry(row.left() + stateInset, row.top() + 5, symbolSize, symbolSize);
}

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const SidebarRow::Kind kind = kindOf(index);
    const AppLook look = view_->look();
    const SidebarColors& colors = view_->colors();
    const QRect rect = option.rect;
    const QString text = index.data().toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    switch (kind) {
        case SidebarRow::Kind::header: {
            painter->setFont(pixelFont(11, QFont::DemiBold));
            painter->setPen(colors.header);
            painter->drawText(rect.adjusted(10, 8, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width() - 18));
            break;
        }
        case SidebarRow::Kind::app: {
            const bool selected = option.state & QStyle::State_Selected;
            if (selected) {
                if (look == AppLook::bold) {
                    QPainterPath path;
                    path.addRoundedRect(QRectF(rect.adjusted(6, 1, -6, -1)), 8, 8);
                    painter->fillPath(path, colors.selection);
                } else {
                    painter->fillRect(rect, colors.selection);
                }
            }
            const int iconSize = index.data(SidebarView::iconSizeRole).toInt();
            const int left = rect.left() + 14;
            const QRect iconRect(left, rect.center().y() - iconSize / 2, iconSize, iconSize);
            const QUrl url = index.data(SidebarView::iconUrlRole).toUrl();
            AppIconSource* icons = view_->icons();
            const bool hidden = icons != nullptr ? icons->namesHidden() : false;
            const QImage image = icons != nullptr && !url.isEmpty() && !hidden ? icons->image(url) : QImage();
            AppIconView::Colors iconColors = AppIconView::colorsFor(colorSchemeOf(view_->palette()));
            iconColors.secondary = colors.secondary;
            AppIconView::paint(*painter, QRectF(iconRect), iconSize, image, hidden, iconColors);

            const int textLeft = iconRect.right() + 9;
            const int textWidth = rect.right() - textLeft - 8;
            const QColor primary = selected ? colors.selectedText : colors.text;
            const QColor secondary = selected ? primary : colors.secondary;
            const bool dimmed = index.data(SidebarView::dimmedRole).toBool();
            const QFont nameFont = pixelFont(13);
            const QFont countsFont = pixelFont(10);
            const QFontMetrics nameMetrics(nameFont);
            const QFontMetrics countsMetrics(countsFont);
            const int blockHeight = nameMetrics.height() + 1 + countsMetrics.height();
            const int top = rect.center().y() - blockHeight / 2;
            painter->setFont(nameFont);
            painter->setPen(dimmed ? secondary : primary);
            painter->drawText(QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              nameMetrics.elidedText(text, Qt::ElideRight, textWidth));
            painter->setFont(countsFont);
            painter->setPen(secondary);
            const QString counts = index.data(SidebarView::detailRole).toString();
            painter->drawText(QRect(textLeft, top + nameMetrics.height() + 1, textWidth, countsMetrics.height()),
                              Qt::AlignLeft | Qt::AlignVCenter,
                              countsMetrics.elidedText(counts, Qt::ElideRight, textWidth));
            break;
        }
        default: {
            const QFont font = stateFont();
            painter->setFont(font);
            painter->setPen(colors.secondary);
            const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            if (!icon.isNull()) {
                icon.paint(painter, QRect(rect.left() + stateInset, rect.top() + 5, symbolSize, symbolSize));
            }
            const QRect textRect = stateTextRect(rect, index);
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
                              wrapText(text, font, textRect.width(), lineLimit(kind)).shown());
            break;
        }
    }
    painter->restore();
}

}  // namespace zentor
