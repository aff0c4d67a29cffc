#include "Zentor/bids/BidResultsView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Zentor/bids/BidSheetParts.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

namespace {

enum Column { statusColumn, keywordColumn, requestedColumn, resultColumn, columnCount };

QTableWidget* makeResultsTable(const BidResultsContent& content, QWidget* parent) {
    auto* table = new QTableWidget(static_cast<int>(content.rows.size()), columnCount, parent);
    table->setObjectName(QStringLiteral("bidResultsTable"));
    table->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("Keyword"), QStringLiteral("Requested"), QStringLiteral("Result")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsClickable(false);
    // The cells are left-aligned; headers centred over them read as belonging to no column.
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setSectionResizeMode(keywordColumn, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(resultColumn, QHeaderView::Stretch);
    table->setColumnWidth(statusColumn, 24);
    table->setColumnWidth(requestedColumn, 100);
    for (int row = 0; row < static_cast<int>(content.rows.size()); ++row) {
        const BidResultsContent::Row& line = content.rows[static_cast<std::size_t>(row)];
        // Items show their text as plain text; names and Apple's messages are never markup.
        auto* status = new QTableWidgetItem;
        status->setData(Qt::UserRole, QString::fromStdString(line.symbol));
        table->setItem(row, statusColumn, status);
        table->setItem(row, keywordColumn, new QTableWidgetItem(QString::fromStdString(line.keyword)));
        table->setItem(row, requestedColumn, new QTableWidgetItem(QString::fromStdString(line.requested)));
        auto* result = new QTableWidgetItem(QString::fromStdString(line.result));
        result->setToolTip(result->text());
        table->setItem(row, resultColumn, result);
    }
    return table;
}

void paintStatus(QTableWidget* table, const BidResultsContent& content, const QColor& ok, const QColor& notOk) {
    for (int row = 0; row < table->rowCount(); ++row) {
        const BidResultsContent::Row& line = content.rows[static_cast<std::size_t>(row)];
        table->item(row, statusColumn)->setIcon(Symbols::tinted(line.symbol, line.ok ? ok : notOk));
    }
}

QString headerSymbol(const BidResultsContent& content) {
    return QString::fromStdString(content.allChanged ? "checkmark.circle.fill" : "exclamationmark.triangle.fill");
}

}  // namespace

BidResultsView::BidResultsView(const std::vector<BidChangeResult>& results,
                               const std::map<std::int64_t, BidVerdict>& verdicts,
                               const std::optional<std::string>& dryRunText, NameMask* mask, bool themed,
                               QWidget* parent)
    : LookWidget(parent),
      content_(BidResultsContent::make(results, verdicts, dryRunText, mask)),
      themed_(themed),
      header_(plainLabel(content_.title, this)),
      headerIcon_(new QLabel(this)),
      table_(makeResultsTable(content_, this)) {
    setObjectName(QStringLiteral("bidResultsView"));
    if (themed_) header_->setFont(pixelFont(14, QFont::DemiBold));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(themed_ ? 10 : 6);
    auto* headerRow = new QHBoxLayout;
    header_->setWordWrap(true);  // a long title (the test-mode sentence) wraps rather than being cut
    headerRow->addWidget(headerIcon_, 0, Qt::AlignTop);
    headerRow->addWidget(header_, 1);
    column->addLayout(headerRow);
    column->addWidget(table_, 1);
    if (!themed_) {
        // The platform's colours, taken once as the view is made.
        const QColor tone = content_.allChanged ? PlainColors::green() : PlainColors::orange();
        Symbols::apply(headerIcon_, headerSymbol(content_).toStdString(), 14, tone);
        setTextColor(header_, tone);
        paintStatus(table_, content_, PlainColors::green(), PlainColors::orange());
        for (int row = 0; row < table_->rowCount(); ++row) {
            table_->item(row, resultColumn)->setForeground(PlainColors::secondary(this));
        }
        return;
    }
    // The table draws no background: it sits on the card this view paints behind it.
    table_->setFrameShape(QFrame::NoFrame);
    table_->viewport()->setAutoFillBackground(false);
    table_->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    for (int row = 0; row < table_->rowCount(); ++row) {
        QFont font = table_->item(row, keywordColumn)->font();
        font.setWeight(QFont::DemiBold);
        table_->item(row, keywordColumn)->setFont(font);
    }
    lookChangedEvent();
}

void BidResultsView::lookChangedEvent() {
    if (!themed_) return;
    const LookTheme palette = theme();
    const VerdictTone& tone = content_.allChanged ? palette.good : palette.warn;
    setTextColor(header_, tone.text);
    Symbols::apply(headerIcon_, headerSymbol(content_).toStdString(), 14, tone.text);
    paintStatus(table_, content_, palette.good.fill, palette.warn.fill);
    for (int row = 0; row < table_->rowCount(); ++row) table_->item(row, resultColumn)->setForeground(palette.text2);
    update();
}

void BidResultsView::paintEvent(QPaintEvent*) {
    if (!themed_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const LookTheme palette = theme();
    const QRectF card = QRectF(table_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(palette.cardBorder, 1));
    painter.setBrush(palette.card);
    painter.drawRoundedRect(card, palette.cardRadius, palette.cardRadius);
}

}  // namespace zentor
