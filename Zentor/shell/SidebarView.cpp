#include "Zentor/shell/SidebarView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/shell/AppModel.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/support/NameMask.h"

namespace zentor {

namespace {

QColor secondaryText(const QPalette& palette) {
    return palette.color(QPalette::PlaceholderText);
}

// The bold sidebar draws itself dark, but its ink, headers and selection are those of the
// window's own scheme.
ColorScheme windowScheme() {
    return colorSchemeOf(QApplication::palette());
}

}  // namespace

SidebarView::SidebarView(AppModel* model, NameMask* mask, QWidget* parent)
    : QWidget(parent), model_(model), mask_(mask) {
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
    Symbols::apply(reload_, "arrow.triangle.2.circlepath");
    connect(reload_, &QToolButton::clicked, this, [this] {
        if (model_) model_->loadAccounts();
    });
    bar->addWidget(reload_);
    column->addLayout(bar);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("sidebarList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setItemDelegate(new SidebarDelegate(this));
    list_->setUniformItemSizes(false);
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
        if (key.canConvert<AppKey>()) model_->setSelection(key.value<AppKey>());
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
        connect(model_, &AppModel::accountsChanged, this, queue);
        connect(model_, &AppModel::accountsErrorChanged, this, queue);
        connect(model_, &AppModel::appNamesChanged, this, queue);
        connect(model_, &AppModel::appIconsChanged, this, queue);
        connect(model_, &AppModel::accountsLoadingChanged, this, [this] { updateChrome(); });
        connect(model_, &AppModel::credentialsChanged, this, [this] { updateChrome(); });
        connect(model_, &AppModel::selectionChanged, this, [this] { followSelection(); });
    }
    if (mask_) {
        connect(mask_, &NameMask::enabledChanged, this, [this] { rebuild(); });
    }
    rebuild();
}

void SidebarView::setLook(AppLook look) {
    if (look == look_) return;
    look_ = look;
    rebuild();
    update();
}

bool SidebarView::progressShown() const {
    return !progress_->isHidden();
}

void SidebarView::rebuild() {
    if (!model_ || mask_ == nullptr) return;
    rows_ = Sidebar::rows(*model_, *mask_);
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
        if (!row.symbol.empty()) {
            item->setData(Qt::DecorationRole, Symbols::icon(row.symbol));
            item->setData(Qt::UserRole + 50, QString::fromStdString(row.symbol));
        }
        if (!row.help.empty()) item->setToolTip(QString::fromStdString(row.help));
        if (row.key) {
            item->setData(keyRole, QVariant::fromValue(*row.key));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            item->setFlags(Qt::ItemIsEnabled);
        }
        list_->addItem(item);
    }
    updatingSelection_ = false;
    followSelection();
    updateChrome();
}

void SidebarView::followSelection() {
    if (!model_) return;
    updatingSelection_ = true;
    const std::optional<AppKey>& selection = model_->selection();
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

    // The bold look paints the whole sidebar with its ink and draws it dark.
    QPalette palette = parentWidget() != nullptr ? parentWidget()->palette() : QPalette();
    if (look_ == AppLook::bold) {
        const LookTheme theme = AppLooks::theme(AppLook::bold, windowScheme());
        palette.setColor(QPalette::Window, theme.sidebarInk);
        palette.setColor(QPalette::Base, theme.sidebarInk);
        palette.setColor(QPalette::WindowText, QColor(235, 235, 245));
        palette.setColor(QPalette::Text, QColor(235, 235, 245));
        palette.setColor(QPalette::ButtonText, QColor(235, 235, 245));
        palette.setColor(QPalette::PlaceholderText, theme.text2);
        setAutoFillBackground(true);
    } else {
        setAutoFillBackground(false);
    }
    list_->setPalette(palette);
    setPalette(palette);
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

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto kind = static_cast<SidebarRow::Kind>(index.data(SidebarView::kindRole).toInt());
    if (kind == SidebarRow::Kind::app) {
        const int iconSize = index.data(SidebarView::iconSizeRole).toInt();
        const int padding = index.data(SidebarView::paddingRole).toInt();
        return {option.rect.width(), std::max(iconSize, 34) + 2 * padding + 4};
    }
    if (kind == SidebarRow::Kind::failed) {
        // Up to three lines of the message.
        const QFont font = pixelFont(12);
        const QFontMetrics metrics(font);
        const int width = std::max(80, view_->list()->viewport()->width() - 40);
        const QRect bounds = metrics.boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, index.data().toString());
        const int lines = std::min(3, std::max(1, bounds.height() / std::max(1, metrics.lineSpacing())));
        return {option.rect.width(), lines * metrics.lineSpacing() + 10};
    }
    if (kind == SidebarRow::Kind::header) return {option.rect.width(), 28};
    return {option.rect.width(), 24};
}

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto kind = static_cast<SidebarRow::Kind>(index.data(SidebarView::kindRole).toInt());
    const AppLook look = view_->look();
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    const QString text = index.data().toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    switch (kind) {
        case SidebarRow::Kind::header: {
            QFont font = pixelFont(11, QFont::DemiBold);
            QColor color = secondaryText(palette);
            if (look == AppLook::bold) color = AppLooks::theme(AppLook::bold, windowScheme()).sidebarHeader;
            painter->setFont(font);
            painter->setPen(color);
            painter->drawText(rect.adjusted(10, 8, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(text, Qt::ElideRight, rect.width() - 18));
            break;
        }
        case SidebarRow::Kind::app: {
            const bool selected = option.state & QStyle::State_Selected;
            if (selected) {
                if (look == AppLook::bold) {
                    const LookTheme theme = AppLooks::theme(AppLook::bold, windowScheme());
                    QPainterPath path;
                    path.addRoundedRect(QRectF(rect.adjusted(6, 1, -6, -1)), 8, 8);
                    painter->fillPath(path, theme.sidebarSelection);
                } else {
                    painter->fillRect(rect, palette.color(QPalette::Highlight));
                }
            }
            const int iconSize = index.data(SidebarView::iconSizeRole).toInt();
            const int left = rect.left() + 14;
            const QRect iconRect(left, rect.center().y() - iconSize / 2, iconSize, iconSize);
            QPainterPath iconPath;
            iconPath.addRoundedRect(QRectF(iconRect), iconSize * 0.22, iconSize * 0.22);
            QColor iconFill = secondaryText(palette);
            iconFill.setAlphaF(0.25f);
            painter->fillPath(iconPath, iconFill);

            const int textLeft = iconRect.right() + 9;
            const int textWidth = rect.right() - textLeft - 8;
            const QColor primary = selected && look != AppLook::bold ? palette.color(QPalette::HighlightedText)
                                   : selected                   ? QColor(Qt::white)
                                                                : palette.color(QPalette::Text);
            const QColor secondary = selected ? primary : secondaryText(palette);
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
                              Qt::AlignLeft | Qt::AlignVCenter, countsMetrics.elidedText(counts, Qt::ElideRight, textWidth));
            break;
        }
        default: {
            const QFont font = pixelFont(12);
            painter->setFont(font);
            painter->setPen(secondaryText(palette));
            int left = rect.left() + 14;
            const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            if (!icon.isNull()) {
                icon.paint(painter, QRect(left, rect.top() + 5, 14, 14));
                left += 20;
            }
            const QRect textRect(left, rect.top() + 4, rect.right() - left - 8, rect.height() - 8);
            if (kind == SidebarRow::Kind::failed || kind == SidebarRow::Kind::error) {
                painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            } else {
                painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                                  painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
            }
            break;
        }
    }
    painter->restore();
}

}  // namespace zentor
