/*
 * Builds a row of a working status filter and date range button plus three disabled placeholders,
 * the last two pushed to the right by a stretch. The constructor makes and places the widgets,
 * then calls lookChangedEvent() itself, which takes margins and button style from the current
 * look. That method dereferences the row and the buttons, so it must not run before they exist.
 */
#include "Zentor/campaigns/filters/LoadingFilterBar.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "Zentor/campaigns/filters/DateRangeButton.h"
#include "Zentor/campaigns/filters/FilterBarStyle.h"
#include "Zentor/campaigns/filters/StatusFilterButton.h"
#include "Zentor/look/Symbols.h"

namespace zentor {

namespace {

// Both strings are decoded as Latin-1, so callers must pass literals within that set.
QToolButton* idleButton(const char* name, const char* text, const char* symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(text));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setAttribute(Qt::WA_MacSmallSize);
    Symbols::apply(button, symbol);
    button->setEnabled(false);
    return button;
}

}  // namespace

LoadingFilterBar::LoadingFilterBar(CampaignsFilters& filters, CampaignsRange& range, QWidget* parent)
    : LookWidget(parent) {
    setObjectName(QStringLiteral("loadingFilterBar"));
    row_ = new QHBoxLayout(this);
    row_->setSpacing(8);
    status_ = new StatusFilterButton(filters, this);
    row_->addWidget(status_, 0, Qt::AlignVCenter);
    countries_ = idleButton("countriesIdle", "Countries", "globe", this);
    row_->addWidget(countries_, 0, Qt::AlignVCenter);
    date_ = new DateRangeButton(range, this);
    row_->addWidget(date_, 0, Qt::AlignVCenter);
    row_->addStretch(1);
    columns_ = idleButton("columnsIdle", "Columns", "tablecells", this);
    row_->addWidget(columns_, 0, Qt::AlignVCenter);
    export_ = idleButton("exportIdle", "Export CSV", "square.and.arrow.up", this);
    row_->addWidget(export_, 0, Qt::AlignVCenter);
    lookChangedEvent();
}

void LoadingFilterBar::lookChangedEvent() {
    // The same padding and button shapes as the filter bar it stands in for.
    const int padding = filterBarPadding(look());
    // The sides take the look's padding, 14 in the classic look and 20 otherwise; the 8 below is
    // fixed.
    row_->setContentsMargins(padding, 0, padding, 8);
    const QString capsule = filterBarButtonStyle(theme());
    // A braced list needs one element type, so date_, a DateRangeButton pointer, is styled
    // separately.
    for (QToolButton* button : {status_, countries_, columns_, export_}) button->setStyleSheet(capsule);
    date_->setStyleSheet(capsule);
}

}  // namespace zentor
