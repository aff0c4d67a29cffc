#include "Zentor/bids/BidPreview.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Zentor/bids/BidSheetChrome.h"
#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/look/AppLook.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/FittedList.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"

#include <algorithm>

namespace zentor {

namespace {

QTableWidgetItem* previewTableItem(const QString& text, const QColor& color) {
    auto* item = new QTableWidgetItem(text);
    item->setForeground(color);
    return item;
}

// A table's last cell: any recent-raise note, then `label` showing `text` on the room left.
QWidget* previewNoteCell(const std::optional<QString>& note, QLabel* label, const QString& text, const QColor& color) {
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    if (note) row->addWidget(WarnNote::recentRaise(*note, 1, 11, cell));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setToolTip(text);
    label->setFont(pixelFont(11));
    setTextColor(label, color);
    row->addWidget(label, 1);
    return cell;
}

}  // namespace

}  // namespace zentor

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
    if (note) column->addWidget(WarnNote::recentRaise(*note, 3, 11.5, cell));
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

namespace zentor::RaisePreviewFill {

namespace {

// The row's country codes within `width`, shortened by whole codes; the full list is the tooltip.
QString fittedCountries(const QString& countries, const QFont& font, int width) {
    const QStringList codes = countries.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    return fittedList(codes, QStringLiteral(", "), QFontMetrics(font), width);
}

// The bar of a raise: the new bid's share of the scale in the accent, the old bid's share
// over it in text3, on a capsule track.
class RaiseBar : public LookWidget {
public:
    RaiseBar(double oldShare, double newShare, QWidget* parent) : LookWidget(parent), old_(oldShare), new_(newShare) {
        setMinimumWidth(80);
        setFixedHeight(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const LookTheme palette = theme();
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setClipPath(clip);
        painter.fillRect(rect(), palette.track);
        painter.fillRect(QRectF(0, 0, width() * new_, height()), palette.accent);
        painter.fillRect(QRectF(0, 0, width() * old_, height()), palette.text3);
    }

private:
    double old_;
    double new_;
};

// The amounts and the change of a raise beside its bar, in the look's tones.
void addBarRow(QVBoxLayout* column, const RaiseRowDisplay& row, double scale, const LookTheme& theme, QWidget* wrap) {
    auto* barRow = new QHBoxLayout;
    barRow->setSpacing(10);
    barRow->addWidget(
        new RaiseBar(std::clamp(row.oldAmount / scale, 0.0, 1.0), std::clamp(row.newAmount / scale, 0.0, 1.0), wrap),
        1);
    auto* amounts = new QLabel(wrap);
    amounts->setFont(pixelFont(12));
    amounts->setTextFormat(Qt::RichText);
    amounts->setText(QStringLiteral("<span style='color:%1'>%2</span> <span style='color:%3'>\u2192</span> <b>%4</b>")
                         .arg(theme.text2.name(), row.amounts.oldBid.toHtmlEscaped(), theme.text3.name(),
                              row.amounts.newBid.toHtmlEscaped()));
    barRow->addWidget(amounts);
    const VerdictTone& tone = row.change.direction == BidDirection::lowered ? theme.warn : theme.good;
    auto* pill = new QLabel(row.change.amount, wrap);
    pill->setFont(pixelFont(11.5, QFont::DemiBold));
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 2px 8px; }")
                            .arg(tone.text.name(QColor::HexArgb), tone.soft.name(QColor::HexArgb)));
    barRow->addWidget(pill);
    column->addLayout(barRow);
}

}  // namespace

void table(QTableWidget* table, const std::vector<RaiseRowDisplay>& rows, const BidSheetLook& look,
           const QWidget* sheet) {
    BidSheetChrome::clearTable(table);
    table->setRowCount(static_cast<int>(rows.size()));
    const QColor text = sheet->palette().color(QPalette::Text);
    const QColor secondary = look.inks(sheet).secondary;
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    int index = 0;
    for (const RaiseRowDisplay& row : rows) {
        table->setItem(index, 0, previewTableItem(row.keyword, row.skipped ? secondary : text));
        QTableWidgetItem* country = previewTableItem(
            fittedCountries(row.countries, table->font(), table->columnWidth(1) - 2 * margin), secondary);
        country->setToolTip(row.countries);
        table->setItem(index, 1, country);
        table->setItem(index, 2, previewTableItem(row.amounts.oldBid, secondary));
        QTableWidgetItem* newBid = previewTableItem(row.amounts.newBid, row.amounts.hasNew ? text : secondary);
        QFont newFont = table->font();
        if (row.amounts.hasNew) newFont.setWeight(QFont::DemiBold);
        newBid->setFont(newFont);
        table->setItem(index, 3, newBid);
        table->setCellWidget(index, 4, new BidChangeCell(row.change, look.themed));
        table->setCellWidget(index, 5, new CapTag(row.cap, row.capAtCeiling, look));
        table->setCellWidget(index, 6, previewNoteCell(row.recentNote, new LineLimitedLabel(1), row.reason, secondary));
        ++index;
    }
}

bool showsLimitColumn(const std::vector<RaiseRowDisplay>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const RaiseRowDisplay& row) { return !row.cap.isEmpty(); });
}

QStringList columns(QWidget* head, QVBoxLayout* lines, const std::vector<RaiseRowDisplay>& rows,
                    const BidSheetLook& look, const QWidget* sheet) {
    const LookTheme theme = look.theme(sheet);
    const bool limit = showsLimitColumn(rows);
    std::vector<LookPreviewList::Column> titles{{QStringLiteral("Keyword"), 130},
                                                {QStringLiteral("Country"), 50},
                                                {QStringLiteral("Current \u2192 New bid"), 150},
                                                {QStringLiteral("Change"), 112}};
    if (limit) titles.push_back({QStringLiteral("Limit"), 100});
    titles.push_back({QStringLiteral("Why"), 0});
    QStringList shownTitles;
    if (head) shownTitles = LookPreviewList::setColumnTitles(head, titles, theme);
    for (const RaiseRowDisplay& row : rows) {
        const LookPreviewList::Line shownLine = LookPreviewList::makeLine();
        QWidget* line = shownLine.line;
        shownLine.row->addWidget(LookPreviewList::keywordCell(
            row.keyword, 130, row.skipped ? theme.text2 : sheet->palette().color(QPalette::WindowText)));
        QLabel* country = LookPreviewList::secondaryCell(QString(), 50, theme, line);
        country->setText(fittedCountries(row.countries, country->font(), 50));
        country->setToolTip(row.countries);
        shownLine.row->addWidget(country);
        auto* amounts = new LookBidAmounts(row.amounts, line);
        amounts->setFixedWidth(150);
        shownLine.row->addWidget(amounts);
        shownLine.row->addWidget(LookPreviewList::fixedCell(new BidChangeCell(row.change, look.themed), 112, line));
        if (limit) {
            shownLine.row->addWidget(
                LookPreviewList::fixedCell(new CapTag(row.cap, row.capAtCeiling, look), 100, line));
        }
        shownLine.row->addWidget(LookPreviewList::noteCell(row.recentNote, row.reason, theme.text2, line), 1);
        LookPreviewList::add(lines, shownLine);
    }
    return shownTitles;
}

void sentences(QVBoxLayout* lines, const std::vector<RaiseRowDisplay>& rows, const BidSheetLook& look,
               const QWidget* sheet) {
    const LookTheme theme = look.theme(sheet);
    double scale = 0.0001;
    for (const RaiseRowDisplay& row : rows) {
        if (row.amounts.hasNew) scale = std::max(scale, row.newAmount);
    }
    for (const RaiseRowDisplay& row : rows) {
        auto* wrap = new QWidget;
        auto* wrapColumn = new QVBoxLayout(wrap);
        wrapColumn->setContentsMargins(0, 9, 0, 0);
        wrapColumn->setSpacing(6);
        auto* top = new QHBoxLayout;
        top->setSpacing(8);
        auto* keyword = plainLabel(row.keyword, wrap);
        keyword->setFont(pixelFont(13.5, QFont::Bold));
        setTextColor(keyword, row.skipped ? theme.text2 : sheet->palette().color(QPalette::WindowText));
        top->addWidget(keyword, 0, Qt::AlignTop);
        auto* detail = new LineLimitedLabel(2);
        detail->setTextFormat(Qt::PlainText);
        detail->setText(row.detail);
        detail->setFont(pixelFont(11));
        setTextColor(detail, theme.text2);
        top->addWidget(detail, 1, Qt::AlignTop);
        top->addWidget(new CapTag(row.cap, row.capAtCeiling, look, wrap), 0, Qt::AlignTop);
        wrapColumn->addLayout(top);
        if (row.recentNote) wrapColumn->addWidget(WarnNote::recentRaise(*row.recentNote, 2, 11.5, wrap));
        if (row.hasBar) addBarRow(wrapColumn, row, scale, theme, wrap);
        wrapColumn->addWidget(new LookHairline(wrap));
        lines->insertWidget(lines->count() - 1, wrap);
    }
}

}  // namespace zentor::RaisePreviewFill

namespace zentor::ChangePreviewFill {

namespace {

// The keyword and the new bid stand out on a changing row; an excluded one is a problem.
QColor keywordColor(const ChangeRowDisplay& row, const BidSheetInks& inks, const QWidget* sheet) {
    if (row.excluded()) return inks.bad;
    if (row.rowClass == ChangeBidText::RowClass::changing) return sheet->palette().color(QPalette::Text);
    return inks.secondary;
}

}  // namespace

void table(QTableWidget* table, const std::vector<ChangeRowDisplay>& rows, const BidSheetLook& look,
           const QWidget* sheet) {
    const BidSheetInks inks = look.inks(sheet);
    BidSheetChrome::clearTable(table);
    table->setRowCount(static_cast<int>(rows.size()));
    int index = 0;
    for (const ChangeRowDisplay& row : rows) {
        const QColor keyword = keywordColor(row, inks, sheet);
        table->setItem(index, 0, previewTableItem(row.keyword, keyword));
        table->setItem(index, 1, previewTableItem(row.match, inks.secondary));
        table->setItem(index, 2, previewTableItem(row.current, inks.secondary));
        QTableWidgetItem* newBid = previewTableItem(row.newBid, keyword);
        QFont newFont = table->font();
        newFont.setWeight(QFont::DemiBold);
        newBid->setFont(newFont);
        table->setItem(index, 3, newBid);
        table->setCellWidget(index, 4, new BidChangeCell(row.change, look.themed));
        table->setCellWidget(
            index, 5, previewNoteCell(row.recentNote, new QLabel, row.warnings, row.excluded() ? inks.bad : inks.warn));
        ++index;
    }
}

void lines(QVBoxLayout* lines, const std::vector<ChangeRowDisplay>& rows, const BidSheetLook& look,
           const QWidget* sheet) {
    const LookTheme theme = look.theme(sheet);
    const BidSheetInks inks = look.inks(sheet);
    LookPreviewList::clearLines(lines);
    for (const ChangeRowDisplay& row : rows) {
        const LookPreviewList::Line shownLine = LookPreviewList::makeLine();
        QWidget* line = shownLine.line;
        shownLine.row->addWidget(LookPreviewList::keywordCell(row.keyword, 150, keywordColor(row, inks, sheet)));
        shownLine.row->addWidget(LookPreviewList::secondaryCell(row.match, 60, theme, line));
        auto* amounts = new LookBidAmounts(row.amounts, line);
        amounts->setFixedWidth(150);
        shownLine.row->addWidget(amounts);
        shownLine.row->addWidget(LookPreviewList::fixedCell(new BidChangeCell(row.change, look.themed), 124, line));
        shownLine.row->addWidget(
            LookPreviewList::noteCell(row.recentNote, row.warnings, row.excluded() ? inks.bad : inks.warn, line), 1);
        LookPreviewList::add(lines, shownLine);
    }
}

}  // namespace zentor::ChangePreviewFill
