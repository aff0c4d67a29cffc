#include "Zentor/bids/LookPreviewList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/look/AppLook.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"

#include <algorithm>

namespace zentor::LookPreviewList {

QStringList setColumnTitles(QWidget* head, const std::vector<Column>& columns, const LookTheme& theme) {
    delete head->layout();
    qDeleteAll(head->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(12, 7, 12, 7);
    headRow->setSpacing(10);
    QStringList titles;
    for (const Column& column : columns) {
        auto* label = new QLabel(column.title, head);
        label->setFont(pixelFont(11, QFont::DemiBold));
        setTextColor(label, theme.text2);
        if (column.width > 0) label->setFixedWidth(column.width);
        headRow->addWidget(label, column.width > 0 ? 0 : 1);
        titles.push_back(label->text());
    }
    return titles;
}

QVBoxLayout* makeLines(QScrollArea* scroll) {
    auto* list = new QWidget(scroll);
    auto* lines = new QVBoxLayout(list);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addStretch();
    scroll->setWidget(list);
    return lines;
}

void clearLines(QVBoxLayout* lines) {
    while (lines->count() > 1) {
        QLayoutItem* item = lines->takeAt(0);
        delete item->widget();
        delete item;
    }
}

int heightBeyondHint(QVBoxLayout* lines) {
    QWidget* list = lines->parentWidget();
    auto* scroll =
        list && list->parentWidget() ? qobject_cast<QScrollArea*>(list->parentWidget()->parentWidget()) : nullptr;
    if (!scroll) return 0;
    const int needed = list->sizeHint().height() + 2 * scroll->frameWidth();
    return std::max(0, needed - scroll->sizeHint().height());
}

Line makeLine() {
    Line made;
    made.wrap = new QWidget;
    made.line = new QWidget(made.wrap);
    made.row = new QHBoxLayout(made.line);
    made.row->setContentsMargins(12, 8, 12, 8);
    made.row->setSpacing(10);
    return made;
}

void add(QVBoxLayout* lines, const Line& line) {
    auto* wrapColumn = new QVBoxLayout(line.wrap);
    wrapColumn->setContentsMargins(0, 0, 0, 0);
    wrapColumn->setSpacing(0);
    wrapColumn->addWidget(line.line);
    wrapColumn->addWidget(new LookHairline(line.wrap));
    lines->insertWidget(lines->count() - 1, line.wrap);
}

QLabel* keywordCell(const QString& text, int width, const QColor& color) {
    auto* keyword = new LineLimitedLabel(2);
    keyword->setTextFormat(Qt::PlainText);
    keyword->setText(text);
    keyword->setFont(pixelFont(13, QFont::DemiBold));
    keyword->setFixedWidth(width);
    setTextColor(keyword, color);
    return keyword;
}

QLabel* secondaryCell(const QString& text, int width, const LookTheme& theme, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setFont(pixelFont(12));
    label->setFixedWidth(width);
    setTextColor(label, theme.text2);
    return label;
}

QWidget* fixedCell(QWidget* content, int width, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setFixedWidth(width);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(content, 0, Qt::AlignLeft);
    return box;
}

QWidget* noteCell(const std::optional<QString>& note, const QString& text, const QColor& color, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (note) column->addWidget(new RecentRaiseNote(*note, 3, 11.5, cell));
    if (!text.isEmpty()) {
        auto* label = new LineLimitedLabel(3);
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setFont(pixelFont(11.5));
        setTextColor(label, color);
        column->addWidget(label);
    }
    return cell;
}

}  // namespace zentor::LookPreviewList
