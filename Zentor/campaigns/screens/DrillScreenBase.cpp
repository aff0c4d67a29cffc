#include "Zentor/campaigns/screens/DrillScreenBase.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/totals/LookTotalsView.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"

#include <algorithm>

namespace zentor {

DrillScreenBase::DrillScreenBase(CampaignsModel& model, AppSession& session, QWidget* parent)
    : LookWidget(parent),
      model_(model),
      session_(session),
      screenState_(*session.screenState()),
      mask_(session.mask()) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    renderTimer_.setSingleShot(true);
    renderTimer_.setInterval(0);
    connect(&renderTimer_, &QTimer::timeout, this, &DrillScreenBase::renderNow);
    // After the layout has placed the table at its new height.
    fitTimer_.setSingleShot(true);
    fitTimer_.setInterval(0);
    connect(&fitTimer_, &QTimer::timeout, this, &DrillScreenBase::fitTotalsToRows);

    connect(model_.tree(), &CampaignsTree::resultChanged, this, &DrillScreenBase::scheduleRender);
    for (auto signal : {&CampaignsLoadStatus::failedIdsChanged, &CampaignsLoadStatus::loadingChanged,
                        &CampaignsLoadStatus::errorChanged})
        connect(model_.tree()->status(), signal, this, &DrillScreenBase::scheduleRender);
    connect(model_.filters(), &CampaignsFilters::filtersChanged, this, &DrillScreenBase::scheduleRender);
    connect(model_.testBids(), &CampaignsTestBids::testBidsChanged, this, &DrillScreenBase::scheduleRender);
    for (auto signal : {&CampaignsRevenue::attributionChanged, &CampaignsRevenue::scopedKeywordsChanged,
                        &CampaignsRevenue::rcStateChanged, &CampaignsRevenue::rcConfiguredChanged,
                        &CampaignsRevenue::rcRangeStampChanged, &CampaignsRevenue::kwLoadingChanged})
        connect(model_.revenue(), signal, this, &DrillScreenBase::scheduleRender);
    for (auto signal : {&CampaignsRows::campaignSortChanged, &CampaignsRows::adGroupSortChanged,
                        &CampaignsRows::keywordSortChanged, &CampaignsRows::keywordRowsMade})
        connect(model_.rows(), signal, this, &DrillScreenBase::scheduleRender);
    for (auto signal : {&CampaignsNavigation::segmentsChanged, &CampaignsNavigation::navChanged})
        connect(model_.navigation(), signal, this, &DrillScreenBase::scheduleRender);
    for (auto signal : {&KeywordScreenState::campaignSearchChanged, &KeywordScreenState::rankSourceChanged})
        connect(session_.screenState(), signal, this, &DrillScreenBase::scheduleRender);
    for (auto signal : {&RankParameters::periodChanged, &RankParameters::rangeDaysChanged})
        connect(session_.parameters(), signal, this, &DrillScreenBase::scheduleRender);
    for (auto signal : {&RankRefresh::resultChanged, &RankRefresh::loadingChanged})
        connect(session_.rank(), signal, this, &DrillScreenBase::scheduleRender);
    for (auto signal : {&DailyNumbers::indexChanged, &DailyNumbers::keyChanged, &DailyNumbers::loadingChanged,
                        &DailyNumbers::errorChanged}) {
        connect(session_.daily(), signal, this, &DrillScreenBase::scheduleRender);
    }
    if (NameMask* mask = session_.mask())
        connect(mask, &NameMask::enabledChanged, this, &DrillScreenBase::scheduleRender);
}

void DrillScreenBase::scheduleRender() { renderTimer_.start(); }

void DrillScreenBase::renderNow() {
    renderTimer_.stop();
    render();
    fitTimer_.start();
}

void DrillScreenBase::resizeEvent(QResizeEvent* event) {
    LookWidget::resizeEvent(event);
    fitTimer_.start();
}

void DrillScreenBase::fitTotalsToRows() {
    auto* totals = findChild<LookTotalsView*>();
    if (totals == nullptr) return;
    auto* table = qobject_cast<DrillTable*>(content_);
    if (table == nullptr || look() != AppLook::bold) {
        totals->setCompact(false);
        return;
    }
    // The rows the table would show under the full cards: what it shows now, less what the
    // full cards take beyond the cards shown.
    const int rowHeight = std::max(1, table->view()->verticalHeader()->defaultSectionSize());
    const int extra = totals->fullHeight(totals->width()) - totals->height();
    const int rowsUnderFullCards = (table->view()->viewport()->height() - extra) / rowHeight;
    totals->setCompact(rowsUnderFullCards < minimumRowsShown);
}

QWidget* DrillScreenBase::setContent(const std::string& key, const std::function<QWidget*()>& make) {
    if (content_ && key == contentKey_) return content_;
    if (content_) {
        column_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = make();
    contentKey_ = key;
    column_->addWidget(content_, 1);
    return content_;
}

bool DrillScreenBase::narrowed() const {
    return TotalsChoice::isNarrowed(session_.screenState()->campaignSearch(), model_.filters()->filters(),
                                    CampaignsFilters::defaultFilters(), false);
}

TotalsChoice DrillScreenBase::headerTotals(const OrderedDrillRows& rows, const DrillMetrics& metrics,
                                           const std::optional<AttributedMetrics>& attributed) {
    const bool narrowedNow = narrowed();
    const PickedDrillRows shown = rows.picked();
    if (summed_ && summed_->rows.lock() == shown.kept && summed_->picked == shown.picked &&
        summed_->narrowed == narrowedNow && summed_->metrics == metrics && summed_->attributed == attributed)
        return summed_->choice;
    ++totalsSummed_;
    const TotalsChoice choice = TotalsChoice::choose(TotalsChoice::Entity{metrics, attributed}, rows, narrowedNow);
    summed_ = SummedTotals{shown.kept, shown.picked, narrowedNow, metrics, attributed, choice};
    return choice;
}

DrillTable* DrillScreenBase::tableContent(TableKind kind, const std::string& screen,
                                          const std::function<void(const DrillSortOrder&)>& sort) {
    return static_cast<DrillTable*>(setContent("table|" + screen, [&] {
        auto* table = new DrillTable(model_, &session_, session_.notes(), session_.mask(), kind, screen, this);
        connect(table, &DrillTable::sortRequested, this, [sort](const DrillSortOrder& order) { sort(order); });
        return table;
    }));
}

bool DrillScreenBase::showsTable(const std::string& screen) const {
    return content_ && contentKey_ == "table|" + screen;
}

void DrillScreenBase::unavailableContent(const std::string& key, const UnavailableText& text,
                                         std::function<void()> action) {
    setContent("unavailable|" + key + "|" + text.title + "|" + text.description,
               [&] { return new UnavailableView(text, std::move(action), this); });
}

QWidget* DrillScreenBase::makeDivider() { return new LookHairline(this); }

}  // namespace zentor
