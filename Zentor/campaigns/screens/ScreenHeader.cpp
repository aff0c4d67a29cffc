/*
 * Turns the stored input and the model's current state into a row of crumbs and a totals view.
 * setInput() and changes of the result, the revenue state or the range rebuild both; a change of
 * look rebuilds the crumbs alone. Clicks travel the other way: they edit the navigation history,
 * and the header waits for new input instead of changing its own crumbs.
 */
#include "Zentor/campaigns/screens/ScreenHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/screens/StatusChip.h"
#include "Zentor/campaigns/totals/TotalsHeader.h"
#include "Zentor/foundation/AppKeys.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/LinkButton.h"
#include "ZentorCore/platform/Days.h"

namespace zentor {

namespace {

constexpr int crumbSpacing = 4;
constexpr int chipGap = 6;
constexpr int backGap = 4;

}  // namespace

// Keeps a reference to the model, which must outlive the header. The chip is created here but
// enters the row only in rebuildCrumbs(), which the closing lookChangedEvent() runs for the first
// time.
ScreenHeader::ScreenHeader(CampaignsModel& model, QWidget* parent) : LookWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    crumbRow_ = new QHBoxLayout;
    crumbRow_->setSpacing(crumbSpacing);
    column->addLayout(crumbRow_);
    totals_ = new TotalsHeader(700, this);
    column->addWidget(totals_);
    column->addStretch(1);
    chip_ = new StatusChip(RowState::running, {}, this);

    // Crumb links and the range title are read from the model on each rebuild, so they follow its
    // changes. The shown node's own name, status and totals come from input_ and stay as they are
    // until the next setInput().
    const auto follow = [this] {
        rebuildCrumbs();
        updateTotals();
    };
    connect(model_.tree(), &CampaignsTree::resultChanged, this, follow);
    for (auto signal : {&CampaignsRevenue::rcConfiguredChanged, &CampaignsRevenue::rcStateChanged})
        connect(model_.revenue(), signal, this, follow);
    connect(model_.range(), &CampaignsRange::rangeSpecChanged, this, follow);
    lookChangedEvent();
}

void ScreenHeader::setInput(const ScreenHeaderInput& input) {
    input_ = input;
    rebuildCrumbs();
    updateTotals();
}

// A route that is not a campaign is treated as an ad group. It is looked up by campaign and ad
// group together, while the mask gets only the ad group's id. A null mask leaves the name plain.
std::string ScreenHeader::crumbTitle(const CampaignsModel& model, const DrillRoute& route) {
    const DrillRowMask* mask = model.rows()->rowMask();
    if (route.kind == DrillRoute::Kind::campaign) {
        const CampaignNode* campaign = model.rows()->shownCampaign(route.campaign);
        const std::string name = campaign ? campaign->name : "Campaign";
        return mask ? mask->campaign(route.campaign, name) : name;
    }
    const AdGroupNode* adGroup = model.rows()->shownAdGroup(route.campaign, route.adGroup);
    const std::string name = adGroup ? adGroup->name : "Ad group";
    return mask ? mask->adGroup(route.adGroup, name) : name;
}

std::string ScreenHeader::rangeTitle(const CampaignsModel& model) {
    // The current key is the chosen report range resolved for today, so its last day resolves
    // the range the same way (a custom range never ends after today).
    const std::optional<TimePoint> end = Days::parse(model.range()->currentKey().end);
    // If the day cannot be parsed, a default TimePoint still gives title() an argument.
    return model.range()->rangeSpec().title(end.value_or(TimePoint{}));
}

// Returns before sync() when the path is already empty, so going back on the campaign list leaves
// the history untouched.
void ScreenHeader::goBack() {
    model_.navigation()->changeNav([](NavHistory<DrillRoute>& nav) {
        if (nav.path.empty()) return;
        nav.path.pop_back();
        nav.sync();
    });
}

// Replaces the whole path instead of popping entries, so a link can jump up several levels in one
// step; an empty path leads to the campaign list.
void ScreenHeader::openPath(const std::vector<DrillRoute>& path) {
    model_.navigation()->changeNav([&path](NavHistory<DrillRoute>& nav) {
        nav.path = path;
        nav.sync();
    });
}

void ScreenHeader::lookChangedEvent() {
    const bool classic = look() == AppLook::classic;
    layout()->setSpacing(classic ? 8 : 12);
    const int horizontal = classic ? 14 : 20;
    const int vertical = classic ? 10 : 12;
    layout()->setContentsMargins(horizontal, vertical, horizontal, vertical);
    totals_->setLook(look());
    chip_->setLook(look());
    // Crumbs get their colours when they are made, so a new look needs new ones. The totals view
    // and the chip live on and are told the look directly.
    rebuildCrumbs();
}

void ScreenHeader::rebuildCrumbs() {
    // The chip outlives the rebuild; everything else in the row is made again.
    crumbRow_->removeWidget(chip_);
    // takeAt() hands over the item, which must be deleted here, and returns null once the row is
    // empty. Spacers and stretches have no widget, so for them only the item goes. The chip had to
    // leave the row first, or it would be destroyed along with the crumbs.
    while (QLayoutItem* item = crumbRow_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the header at once; deleted later, since a crumb that was clicked may
            // still be in its click handler.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const bool classic = look() == AppLook::classic;
    // In the classic look this stays an invalid colour, and the back symbol is applied without
    // one.
    const QColor accent = classic ? QColor() : theme().accent;

    back_ = new QToolButton(this);
    back_->setObjectName(QStringLiteral("back"));
    back_->setAutoRaise(true);
    if (classic) {
        Symbols::apply(back_, "chevron.left");
    } else {
        Symbols::apply(back_, "chevron.left", accent);
    }
    back_->setToolTip(AppKeys::help(QStringLiteral("Back"), AppKeys::back(), true));
    back_->setAccessibleName(QStringLiteral("Back"));
    connect(back_, &QToolButton::clicked, this, &ScreenHeader::goBack);
    crumbRow_->addWidget(back_);
    crumbRow_->addSpacing(backGap);

    // Each link owns a copy of its path, so a later change of input_ cannot alter where it leads.
    auto addLink = [&](const QString& title, std::vector<DrillRoute> path) {
        QToolButton* link = makeLinkButton(title, this, accent);
        link->setObjectName(QStringLiteral("crumbLink"));
        link->setAccessibleName(title);
        connect(link, &QToolButton::clicked, this, [this, path = std::move(path)] { openPath(path); });
        crumbRow_->addWidget(link);
    };
    addLink(QStringLiteral("Campaigns"), {});

    const std::vector<DrillRoute>& crumbs = input_.crumbs;
    // For a campaign A and its ad group B the row reads "Campaigns", A, B. A is a link with the
    // path {A}, the first i + 1 = 1 routes; B is last and becomes plain text taken from
    // input_.node. Without crumbs, just the "Campaigns" link and the chip remain.
    for (std::size_t i = 0; i < crumbs.size(); ++i) {
        auto* chevron = new QLabel(this);
        chevron->setObjectName(QStringLiteral("crumbChevron"));
        Symbols::apply(chevron, "chevron.right", 10, theme().text3);
        crumbRow_->addWidget(chevron);
        if (i + 1 == crumbs.size()) {
            QLabel* node = plainLabel(input_.node, this);
            node->setObjectName(QStringLiteral("crumbNode"));
            node->setFont(pixelFont(15, QFont::DemiBold));
            if (model_.rows()->rowMask()) setTextColor(node, theme().text2);
            crumbRow_->addWidget(node);
        } else {
            addLink(QString::fromStdString(crumbTitle(model_, crumbs[i])),
                    std::vector<DrillRoute>(crumbs.begin(), crumbs.begin() + static_cast<std::ptrdiff_t>(i + 1)));
        }
    }
    crumbRow_->addSpacing(chipGap);
    // The chip is reused, so it must be given the current status on each rebuild; setStatus()
    // returns early when nothing changed.
    chip_->setStatus(input_.state, input_.status);
    crumbRow_->addWidget(chip_);
    crumbRow_->addStretch(1);
}

// Starts from a fresh TotalsViewInput each time, so no value from an earlier state lingers.
void ScreenHeader::updateTotals() {
    TotalsViewInput totals;
    totals.totals = input_.totals;
    totals.filteredCaption = input_.filtered;
    // Both conditions are needed: a loading state counts only while RevenueCat is configured.
    totals.loadingMoney = model_.revenue()->rcConfigured() &&
                          model_.revenue()->rcState().kind == CampaignsRevenue::RCState::Kind::loading;
    totals.placeholder = false;
    totals.rangeTitle = rangeTitle(model_);
    totals_->setInput(totals);
}

}  // namespace zentor
