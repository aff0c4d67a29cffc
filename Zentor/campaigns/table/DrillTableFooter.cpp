#include "Zentor/campaigns/table/DrillTableFooter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "Zentor/look/LookPainting.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"

namespace zentor {

namespace {

// A small spinner named "Loading" and its words, 5 points apart.
QWidget* loadingItem(const QString& text, QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* spinner = new BusySpinner(item);
    spinner->setAccessibleName(QStringLiteral("Loading"));
    spinner->setFixedSize(12, 12);
    row->addWidget(spinner);
    row->addWidget(plainLabel(text, item));
    return item;
}

}  // namespace

DrillTableFooter::DrillTableFooter(QWidget* parent) : LookWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(10);
    count_ = plainLabel(QString(), this);
    hidden_ = plainLabel(QString(), this);
    counts->addWidget(count_);
    counts->addWidget(hidden_);
    counts->addStretch(1);
    row->addLayout(counts, 1);
    coverage_ = plainLabel(QString(), this);
    daily_ = plainLabel(QString(), this);
    rankLoading_ = loadingItem(QStringLiteral("Loading rank\u2026"), this);
    revenueLoading_ = loadingItem(QStringLiteral("Loading RevenueCat\u2026"), this);
    detail_ = plainLabel(QString(), this);
    range_ = plainLabel(QString(), this);
    range_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* item : {static_cast<QWidget*>(coverage_), static_cast<QWidget*>(daily_), rankLoading_,
                          revenueLoading_, static_cast<QWidget*>(detail_)})
        row->addWidget(item);
    row->addWidget(range_, 1);
    refresh();
}

void DrillTableFooter::setContent(const Content& content) {
    if (content == content_) return;
    content_ = content;
    refresh();
}

void DrillTableFooter::lookChangedEvent() { refresh(); }

void DrillTableFooter::refresh() {
    const AppLook shown = look();
    const int horizontal = shown == AppLook::classic ? 14 : shown == AppLook::calm ? 20 : 4;
    const int vertical = shown == AppLook::bold ? 0 : 6;
    layout()->setContentsMargins(horizontal, vertical, horizontal, vertical);

    const QColor secondary = shown == AppLook::classic ? palette().color(QPalette::PlaceholderText) : theme().text2;
    const QColor tertiary = shown == AppLook::classic ? LookPainting::withOpacity(secondary, 0.6) : theme().text3;
    const QFont caption = pixelFont(11);
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setFont(caption);
        setTextColor(label, label == hidden_ ? tertiary : secondary);
    }
    count_->setText(QString::fromStdString(content_.count));
    hidden_->setText(QString::fromStdString(content_.hiddenColumns));
    hidden_->setVisible(!content_.hiddenColumns.empty());
    coverage_->setText(QString::fromStdString(content_.coverageNote.value_or("")));
    coverage_->setVisible(content_.coverageNote.has_value());
    daily_->setText(QString::fromStdString(content_.dailyNote.value_or("")));
    daily_->setVisible(content_.dailyNote.has_value());
    rankLoading_->setVisible(content_.rankLoading);
    revenueLoading_->setVisible(content_.revenueLoading);
    detail_->setText(QString::fromStdString(content_.detail));
    detail_->setVisible(!content_.detail.empty());
    range_->setText(QString::fromStdString(content_.range.value_or("")));
    range_->setVisible(content_.range.has_value());
    update();
}

void DrillTableFooter::paintEvent(QPaintEvent*) {
    // The bar material under the classic and calm tables; the bold footer sits on the canvas.
    if (look() == AppLook::bold) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

}  // namespace zentor
