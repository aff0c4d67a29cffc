#include "Zentor/campaigns/screens/CampaignScreen.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

#include "Zentor/campaigns/filters/FilterBar.h"
#include "Zentor/campaigns/filters/FilterBarStyle.h"
#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/screens/EmptyRows.h"
#include "Zentor/campaigns/screens/PlaceholderRows.h"
#include "Zentor/campaigns/screens/ScreenHeader.h"
#include "Zentor/campaigns/table/DrillRankFacts.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankRefresh.h"

namespace zentor {

CampaignScreen::CampaignScreen(CampaignsModel& model, AppSession& session, std::int64_t campaignId, QWidget* parent)
    : DrillScreenBase(model, session, parent), campaignId_(campaignId) {
    setObjectName(QStringLiteral("campaignScreen"));
    header_ = new ScreenHeader(model_, this);
    column()->addWidget(header_);

    picker_ = new QWidget(this);
    picker_->setAccessibleName(QStringLiteral("Show"));
    auto* pickerRow = new QHBoxLayout(picker_);
    pickerRow->setSpacing(0);
    segments_ = new QButtonGroup(picker_);
    segments_->setExclusive(true);
    for (CampaignsNavigation::Segment segment : CampaignsNavigation::allSegments()) {
        auto* button = new QToolButton(picker_);
        button->setText(QString::fromStdString(CampaignsNavigation::rawValue(segment)));
        button->setCheckable(true);
        segments_->addButton(button, static_cast<int>(segment));
        pickerRow->addWidget(button);
    }
    pickerRow->addStretch(1);
    connect(segments_, &QButtonGroup::idClicked, this, [this](int id) {
        model_.navigation()->setSegment(campaignId_, static_cast<CampaignsNavigation::Segment>(id));
    });
    column()->addWidget(picker_);

    FilterBar::Options options;
    options.showCountry = false;
    bar_ = new FilterBar(model_, session_, TableKind::adGroups(), "ad-groups", options, this);
    column()->addWidget(bar_);
    divider_ = makeDivider();
    column()->addWidget(divider_);
    renderNow();
}

QAbstractButton* CampaignScreen::segmentButton(CampaignsNavigation::Segment segment) const {
    return segments_->button(static_cast<int>(segment));
}

void CampaignScreen::render() {
    using Segment = CampaignsNavigation::Segment;
    // The node in the kept tree: no copy per render.
    const CampaignNode* node = model_.rows()->shownCampaign(campaignId_);
    const Segment segment = model_.navigation()->segment(campaignId_);
    const bool keywords = segment == Segment::keywords;
    const bool loaded = node && node->childrenLoaded;

    // The jobs, each run again only when its identity changes.
    if (childrenJob_.changed(node ? (node->childrenLoaded ? "true" : "false") : "none") && node && !loaded)
        model_.tree()->loadChildren(campaignId_);
    if (rankJob_.changed(CampaignsNavigation::rawValue(segment)) && keywords) session_.loadForKeywordScreens();
    const std::string revenueIdentity = std::string(loaded ? "true" : "false") + "|" +
                                        CampaignsNavigation::rawValue(segment) + "|" + model_.revenue()->revenueStamp();
    if (revenueJob_.changed(revenueIdentity) && keywords && loaded) model_.revenue()->loadKeywordRevenue(campaignId_);

    // A job may have published a new tree, which frees the one `node` pointed into.
    if (node) node = model_.rows()->shownCampaign(campaignId_);

    for (QWidget* part : {static_cast<QWidget*>(header_), picker_, static_cast<QWidget*>(bar_), divider_})
        part->setVisible(node != nullptr);
    if (!node) {
        unavailableContent("campaign", {"Campaign not found", "megaphone",
                                        "It is not in the current data. Go back to the campaign list.", ""});
        return;
    }

    // The kept rows are shared: the sort orders their positions, never the rows.
    OrderedDrillRows rows;
    if (loaded) {
        if (keywords) {
            rows = ordering_.order(
                model_.rows()->keywordRows(campaignId_, std::nullopt, session_.screenState()->campaignSearch(),
                                           session_.rank()->result(), DrillRankFacts::dailyIndex(session_),
                                           session_.rank()->statusIndexes()),
                model_.rows()->keywordSort(), model_.rows()->rowMask());
        } else {
            rows = ordering_.order(std::make_shared<const std::vector<DrillRow>>(model_.rows()->adGroupRows(
                                       campaignId_, session_.screenState()->campaignSearch())),
                                   model_.rows()->adGroupSort(), model_.rows()->rowMask());
        }
    }

    // A large campaign's first keyword rows are made on the pool. A table already shown keeps
    // its rows (and the header its totals) until they are made; else a placeholder shows.
    const bool rowsAwaited = loaded && keywords && model_.rows()->keywordRowsAwaited();
    if (rowsAwaited && showsTable("keywords-" + std::to_string(campaignId_))) return;

    const TotalsChoice choice = headerTotals(rows, node->metrics, node->attributed);
    header_->setInput({{DrillRoute::toCampaign(campaignId_)},
                       session_.mask()->campaign(campaignId_, node->name),
                       node->status,
                       node->state(),
                       choice.totals,
                       choice.filtered});
    if (QAbstractButton* button = segmentButton(segment)) {
        const QSignalBlocker quiet(segments_);
        button->setChecked(true);
    }
    const int padding = filterBarPadding(look());
    picker_->layout()->setContentsMargins(padding, 0, padding, 8);
    divider_->setVisible(look() != AppLook::bold);

    const TableKind kind = keywords ? TableKind::keywords(true) : TableKind::adGroups();
    bar_->setTable(rows, kind, keywords ? "keywords" : "ad-groups");

    if (!loaded || rowsAwaited) {
        if (!rowsAwaited && model_.tree()->status()->failedIds().count(campaignId_)) {
            unavailableContent(
                "failed", {"Could not load the ad groups and keywords", "exclamationmark.triangle", "", "Try again"},
                [this] { model_.tree()->retry(campaignId_); });
        } else {
            setContent("placeholder", [this] { return new PlaceholderRows("Loading ad groups and keywords…", this); });
        }
        return;
    }
    const std::int64_t total = keywords
                                   ? model_.rows()->totalCount(DrillScreenKind::keywords, campaignId_, std::nullopt)
                                   : model_.rows()->totalCount(DrillScreenKind::adGroups, campaignId_, std::nullopt);
    if (rows.empty()) {
        setContent("empty|" + CampaignsNavigation::rawValue(segment) + "|" + std::to_string(total),
                   [&] { return new EmptyRows(*model_.filters(), screenState_, kind, total, this); });
        return;
    }
    const std::string id = std::to_string(campaignId_);
    DrillTable* table =
        keywords ? tableContent(kind, "keywords-" + id,
                                [this](const DrillSortOrder& order) { model_.rows()->setKeywordSort(order); })
                 : tableContent(kind, "adgroups-" + id,
                                [this](const DrillSortOrder& order) { model_.rows()->setAdGroupSort(order); });
    if (keywords) {
        table->setOpen({});
        table->setRankFacts(DrillRankFacts::keywordFacts(session_));
        table->setNotes(DrillRankFacts::dailyNote(session_), model_.rows()->coverageNote(campaignId_));
        table->setSort(model_.rows()->keywordSort());
    } else {
        table->setOpen([this](std::int64_t adGroupId) {
            model_.navigation()->open(DrillRoute::toAdGroup(campaignId_, adGroupId));
        });
        table->setRankFacts({});
        table->setNotes(std::nullopt, std::nullopt);
        table->setSort(model_.rows()->adGroupSort());
    }
    table->setRows(rows, total);
}

}  // namespace zentor
