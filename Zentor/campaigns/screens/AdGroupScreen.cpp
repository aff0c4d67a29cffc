#include "Zentor/campaigns/screens/AdGroupScreen.h"

#include <QVBoxLayout>

#include "Zentor/campaigns/filters/FilterBar.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/screens/EmptyRows.h"
#include "Zentor/campaigns/screens/PlaceholderRows.h"
#include "Zentor/campaigns/screens/ScreenHeader.h"
#include "Zentor/campaigns/table/DrillRankFacts.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"

namespace zentor {

AdGroupScreen::AdGroupScreen(CampaignsModel& model, AppSession& session, std::int64_t campaignId,
                             std::int64_t adGroupId, QWidget* parent)
    : DrillScreenBase(model, session, parent), campaignId_(campaignId), adGroupId_(adGroupId) {
    setObjectName(QStringLiteral("adGroupScreen"));
    header_ = new ScreenHeader(model_, this);
    column()->addWidget(header_);
    FilterBar::Options options;
    options.showCountry = false;
    bar_ = new FilterBar(model_, session_, TableKind::keywords(false), "keywords", options, this);
    column()->addWidget(bar_);
    divider_ = makeDivider();
    column()->addWidget(divider_);
    // Once, when the screen appears.
    session_.loadForKeywordScreens();
    renderNow();
}

void AdGroupScreen::render() {
    // The node in the kept tree: no copy per render.
    const AdGroupNode* node = model_.rows()->shownAdGroup(campaignId_, adGroupId_);
    if (revenueJob_.changed(std::string(node ? "true" : "false") + "|" + model_.revenue()->revenueStamp()) && node) {
        model_.revenue()->loadKeywordRevenue(campaignId_);
        // The load may have joined figures already, which frees the tree `node` pointed into.
        node = model_.rows()->shownAdGroup(campaignId_, adGroupId_);
    }

    for (QWidget* part : {static_cast<QWidget*>(header_), static_cast<QWidget*>(bar_), divider_})
        part->setVisible(node != nullptr);
    if (!node) {
        unavailableContent("adgroup",
                           {"Ad group not found", "rectangle.stack", "It is not in the current data. Go back.", ""});
        return;
    }

    // The kept rows are shared: the sort orders their positions, never the rows.
    const OrderedDrillRows rows =
        ordering_.order(model_.rows()->keywordRows(campaignId_, adGroupId_, session_.screenState()->campaignSearch(),
                                                   session_.rank()->result(), DrillRankFacts::dailyIndex(session_),
                                                   session_.rank()->statusIndexes()),
                        model_.rows()->keywordSort(), model_.rows()->rowMask());

    // A large ad group's first keyword rows are made on the pool. A table already shown keeps
    // its rows (and the header its totals) until they are made; else a placeholder shows.
    const bool rowsAwaited = model_.rows()->keywordRowsAwaited();
    if (rowsAwaited && showsTable("adgroup-" + std::to_string(adGroupId_))) return;

    const TotalsChoice choice = headerTotals(rows, node->metrics, node->attributed);
    header_->setInput({{DrillRoute::toCampaign(campaignId_), DrillRoute::toAdGroup(campaignId_, adGroupId_)},
                       session_.mask()->adGroup(adGroupId_, node->name),
                       node->status,
                       node->state(),
                       choice.totals,
                       choice.filtered});
    divider_->setVisible(look() != AppLook::bold);
    const TableKind kind = TableKind::keywords(false);
    bar_->setTable(rows, kind, "keywords");

    if (rowsAwaited) {
        setContent("placeholder", [this] { return new PlaceholderRows("Loading ad groups and keywords…", this); });
        return;
    }
    const std::int64_t total = model_.rows()->totalCount(DrillScreenKind::keywords, campaignId_, adGroupId_);
    if (rows.empty()) {
        setContent("empty|" + std::to_string(total),
                   [&] { return new EmptyRows(*model_.filters(), screenState_, kind, total, this); });
        return;
    }
    DrillTable* table = tableContent(kind, "adgroup-" + std::to_string(adGroupId_),
                                     [this](const DrillSortOrder& order) { model_.rows()->setKeywordSort(order); });
    table->setRankFacts(DrillRankFacts::keywordFacts(session_));
    table->setNotes(DrillRankFacts::dailyNote(session_), std::nullopt);
    table->setSort(model_.rows()->keywordSort());
    table->setRows(rows, total);
}

}  // namespace zentor
