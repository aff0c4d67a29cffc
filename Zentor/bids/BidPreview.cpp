#include "Zentor/bids/BidPreview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "Zentor/bids/BidPreviewModel.h"
#include "Zentor/bids/PlainPreviewDelegate.h"
#include "Zentor/bids/PreviewLineDelegate.h"
#include "Zentor/bids/PreviewListView.h"
#include "Zentor/bids/RaiseSentenceDelegate.h"
#include "Zentor/look/AppLook.h"
#include "Zentor/look/ViewParts.h"

namespace zentor::BidPreview {

PreviewStyle style(const BidSheetLook& look, const QWidget* sheet, bool table) {
    const BidSheetInks inks = look.inks(sheet);
    PreviewStyle shown;
    shown.text = sheet->palette().color(table ? QPalette::Text : QPalette::WindowText);
    shown.secondary = inks.secondary;
    shown.warn = inks.warn;
    shown.bad = inks.bad;
    shown.theme = look.theme(sheet);
    shown.themed = look.themed;
    shown.capTagSize = look.capTagSize;
    return shown;
}

QStringList setColumnTitles(QWidget* head, const std::vector<std::pair<QString, int>>& columns,
                            const LookTheme& theme) {
    delete head->layout();
    qDeleteAll(head->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(12, 7, 12, 7);
    headRow->setSpacing(10);
    QStringList titles;
    for (const auto& [title, width] : columns) {
        auto* label = new QLabel(title, head);
        label->setFont(pixelFont(11, QFont::DemiBold));
        setTextColor(label, theme.text2);
        if (width > 0) label->setFixedWidth(width);
        headRow->addWidget(label, width > 0 ? 0 : 1);
        titles.push_back(label->text());
    }
    return titles;
}

QTableView* table(BidPreviewModel* model, const std::vector<int>& widths, int minimumHeight, const PreviewStyle& style,
                  QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    auto* painter = new PlainPreviewDelegate(*model, view);
    painter->setStyle(style);
    view->setItemDelegate(painter);
    view->setMinimumHeight(minimumHeight);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // Every row as high as the table's default: the rows are laid out without asking each one.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = view->horizontalHeader();
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        if (widths[column] > 0) {
            header->resizeSection(column, widths[column]);
        } else {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        }
    }
    return view;
}

void restyle(QTableView* table, const PreviewStyle& style) {
    if (auto* painter = qobject_cast<PlainPreviewDelegate*>(table->itemDelegate())) painter->setStyle(style);
    table->viewport()->update();
}

namespace {

PreviewListView* listWith(BidPreviewModel* model, PreviewRowDelegate* painter, const PreviewStyle& style,
                          PreviewListView* view) {
    view->setModel(model);
    painter->setStyle(style);
    view->setItemDelegate(painter);
    return view;
}

}  // namespace

PreviewListView* lines(BidPreviewModel* model, const PreviewStyle& style, QWidget* parent) {
    auto* view = new PreviewListView(parent);
    return listWith(model, new PreviewLineDelegate(*model, view), style, view);
}

PreviewListView* sentences(RaisePreviewModel* model, const PreviewStyle& style, QWidget* parent) {
    auto* view = new PreviewListView(parent);
    return listWith(model, new RaiseSentenceDelegate(*model, view), style, view);
}

void restyle(PreviewListView* list, const PreviewStyle& style) {
    if (auto* painter = qobject_cast<PreviewRowDelegate*>(list->itemDelegate())) painter->setStyle(style);
    list->viewport()->update();
}

}  // namespace zentor::BidPreview
