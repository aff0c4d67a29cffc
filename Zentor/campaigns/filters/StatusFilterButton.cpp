/*
 * Offers the statuses as an exclusive group of checkable menu actions and keeps them in step with
 * the shared filters. A click only writes to the filters object; the resulting filtersChanged
 * signal brings control back to follow(), which sets the button text and the check marks. Changes
 * made elsewhere take the same path.
 */
#include "Zentor/campaigns/filters/StatusFilterButton.h"

#include <QActionGroup>
#include <QMenu>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/look/Symbols.h"
#include "ZentorCore/drill/FilterBarMenu.h"

namespace zentor {

StatusFilterButton::StatusFilterButton(CampaignsFilters& filters, QWidget* parent)
    : QToolButton(parent), filters_(filters) {
    setObjectName(QStringLiteral("statusMenu"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_MacSmallSize);
    Symbols::apply(this, "circle.dashed");

    auto* menu = new QMenu(this);
    menu->setToolTipsVisible(true);
    menu->addSection(QString::fromLatin1(FilterBarMenu::statusPickerTitle));
    auto* picker = new QActionGroup(menu);
    picker->setExclusive(true);
    for (StatusFilter filter : allStatusFilters()) {
        QAction* action = menu->addAction(QString::fromStdString(rawValue(filter)));
        action->setCheckable(true);
        action->setData(static_cast<int>(filter));
        picker->addAction(action);
        // The countries are read when the action fires, not when the menu is built, so a later
        // country choice is kept.
        connect(action, &QAction::triggered, this,
                [this, filter] { filters_.setFilters(DrillFilters(filter, filters_.filters().countries())); });
    }
    setMenu(menu);
    connect(&filters_, &CampaignsFilters::filtersChanged, this, &StatusFilterButton::follow);
    // The signal reports later changes only, so the starting state is shown here.
    follow();
}

void StatusFilterButton::follow() {
    const DrillFilters& filters = filters_.filters();
    setText(QString::fromStdString(FilterBarMenu::statusTitle(filters)));
    for (QAction* action : menu()->actions()) {
        // The section header is an action too, but carries no status.
        if (!action->isCheckable()) continue;
        const QSignalBlocker quiet(action);
        action->setChecked(static_cast<StatusFilter>(action->data().toInt()) == filters.status());
    }
}

}  // namespace zentor
