#include "Zentor/campaigns/screens/CampaignListScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Zentor/campaigns/filters/FilterBar.h"
#include "Zentor/campaigns/filters/FilterBarStyle.h"
#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/screens/EmptyRows.h"
#include "Zentor/campaigns/screens/RCErrorBanner.h"
#include "Zentor/campaigns/screens/RevenueCatNote.h"
#include "Zentor/campaigns/screens/RevenueCatStrip.h"
#include "Zentor/campaigns/screens/ScreenHeader.h"
#include "Zentor/campaigns/totals/TotalsHeader.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/AppIconSource.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/KeywordScreenState.h"
#include "ZentorCore/drill/DrillRowSort.h"
#include "ZentorCore/drill/TotalsItem.h"
#include "ZentorCore/platform/Text.h"

namespace zentor {

namespace {

QLabel* stripLabel(const char* name, QWidget* parent) {
    QLabel* label = stripText(QString(), stripCaptionSize, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The currency of the loaded campaigns' spend, for totals whose filtered rows give none.
std::optional<std::string> spendCurrency(const CampaignsModel& model) {
    if (!model.tree()->result()) return std::nullopt;
    for (const CampaignNode& campaign : model.tree()->result()->campaigns) {
        if (campaign.metrics.currency && !campaign.metrics.currency->empty()) return campaign.metrics.currency;
        if (campaign.dailyBudget && !campaign.dailyBudget->currency.empty()) return campaign.dailyBudget->currency;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CampaignListScreen::searchNote(const std::string& search, std::int64_t total,
                                                          std::int64_t unloaded) {
    if (trimmedAsciiWhitespace(search).empty() || unloaded <= 0) return std::nullopt;
    return "Keyword search covers loaded campaigns (" + std::to_string(total - unloaded) + " of " +
           std::to_string(total) + ").";
}

CampaignListScreen::CampaignListScreen(CampaignsModel& model, AppSession& session, QWidget* parent)
    : DrillScreenBase(model, session, parent) {
    setObjectName(QStringLiteral("campaignList"));
    errorLine_ = new QWidget(this);
    errorLine_->setObjectName(QStringLiteral("campaignsErrorLine"));
    auto* errorRow = new QHBoxLayout(errorLine_);
    errorRow->setSpacing(6);
    errorIcon_ = new QLabel(errorLine_);
    errorRow->addWidget(errorIcon_);
    errorText_ = stripLabel("campaignsErrorText", errorLine_);
    errorRow->addWidget(errorText_);
    errorRow->addStretch(1);
    column()->addWidget(errorLine_);

    searchNote_ = new QWidget(this);
    searchNote_->setObjectName(QStringLiteral("searchNote"));
    searchNote_->setAutoFillBackground(true);
    auto* noteRow = new QHBoxLayout(searchNote_);
    noteRow->setSpacing(8);
    searchNoteIcon_ = new QLabel(searchNote_);
    noteRow->addWidget(searchNoteIcon_);
    searchNoteLabel_ = stripLabel("searchNoteText", searchNote_);
    noteRow->addWidget(searchNoteLabel_);
    loadRest_ = new QPushButton(searchNote_);
    loadRest_->setObjectName(QStringLiteral("loadTheRest"));
    connect(loadRest_, &QPushButton::clicked, this, [this] { model_.tree()->loadAll(); });
    // At once, not with the next render: a second press must not find the button ready.
    connect(model_.tree()->status(), &CampaignsLoadStatus::loadingAllChanged, this,
            &CampaignListScreen::followLoadingAll);
    noteRow->addWidget(loadRest_);
    noteRow->addStretch(1);
    column()->addWidget(searchNote_);

    rcError_ = new RCErrorBanner(mask_, this);
    connect(rcError_, &RCErrorBanner::openSettings, this, &CampaignListScreen::openRevenueCatSettings);
    column()->addWidget(rcError_);
    choice_ = new RevenueCatStrip(RevenueCatStrip::Kind::choice, this);
    setup_ = new RevenueCatStrip(RevenueCatStrip::Kind::setup, this);
    for (RevenueCatStrip* strip : {choice_, setup_}) {
        connect(strip, &RevenueCatStrip::settingsRequested, this, &CampaignListScreen::openRevenueCatSettings);
        connect(strip, &RevenueCatStrip::guideRequested, this, &CampaignListScreen::guideRequested);
        column()->addWidget(strip);
    }

    totals_ = new TotalsHeader(700, this);
    totals_->setPadded(true);
    column()->addWidget(totals_);
    FilterBar::Options options;
    options.showCountry = true;
    bar_ = new FilterBar(model_, session_, TableKind::campaigns(), "campaigns", options, this);
    column()->addWidget(bar_);
    divider_ = makeDivider();
    column()->addWidget(divider_);
    // The note under the table goes below the content place, which render fills.
    rcBottom_ = new RevenueCatNote(this);
    connect(rcBottom_, &RevenueCatNote::guideRequested, this, &CampaignListScreen::guideRequested);
    restyle();
    renderNow();
}

void CampaignListScreen::setAppIcons(AppMetadataStore* metadata, AppIconSource* icons) {
    if (metadata_) disconnect(metadata_, nullptr, this, nullptr);
    metadata_ = metadata;
    icons_ = icons;
    // An address learned from the App Store later reaches the rows shown.
    if (metadata_) connect(metadata_, &AppMetadataStore::appIconsChanged, this, &CampaignListScreen::scheduleRender);
    scheduleRender();
}

std::string CampaignListScreen::scrubbed(const std::string& text) const {
    NameMask* mask = mask_;
    return mask && mask->enabled() && !text.empty() ? mask->scrub(text) : text;
}

void CampaignListScreen::lookChangedEvent() {
    restyle();
    DrillScreenBase::lookChangedEvent();
}

void CampaignListScreen::restyle() {
    const int padding = filterBarPadding(look());
    for (QWidget* strip : {errorLine_, searchNote_}) strip->layout()->setContentsMargins(padding, 4, padding, 4);
    const QColor warn = look() == AppLook::classic ? PlainColors::orange() : theme().warn.text;
    Symbols::apply(errorIcon_, "exclamationmark.triangle", stripCaptionSize + 2, warn);
    setTextColor(errorText_, warn);
    Symbols::apply(searchNoteIcon_, "info.circle", stripCaptionSize + 2, PlainColors::secondary(this));
    QPalette notePalette = searchNote_->palette();
    notePalette.setColor(QPalette::Window, RevenueCatStrip::fill(RevenueCatStrip::Kind::hint, look(), theme(),
                                                                 palette().color(QPalette::WindowText)));
    searchNote_->setPalette(notePalette);
}

void CampaignListScreen::render() {
    errorLine_->setVisible(model_.tree()->status()->error().has_value());
    if (model_.tree()->status()->error())
        errorText_->setText(QString::fromStdString(scrubbed(*model_.tree()->status()->error())));

    const std::int64_t total =
        model_.tree()->result() ? static_cast<std::int64_t>(model_.tree()->result()->campaigns.size()) : 0;
    const std::optional<std::string> note =
        searchNote(screenState_.campaignSearch(), total, model_.tree()->unloadedCount());
    searchNote_->setVisible(note.has_value());
    if (note) searchNoteLabel_->setText(QString::fromStdString(*note));
    followLoadingAll();

    renderRevenueCat();

    std::vector<DrillRow> built = model_.rows()->campaignRows(screenState_.campaignSearch());
    sortDrillRows(built, model_.rows()->campaignSort(), model_.rows()->rowMask());
    const SharedDrillRows rows = std::make_shared<const std::vector<DrillRow>>(std::move(built));
    std::vector<TotalsItem> items;
    items.reserve(rows->size());
    for (const DrillRow& row : *rows)
        items.push_back({row.metrics, row.attributed, rowStateOf(row.status, row.isPaused)});
    TotalsViewInput input;
    input.totals = DrillTotals(items, spendCurrency(model_));
    input.loadingMoney = model_.revenue()->rcConfigured() &&
                         model_.revenue()->rcState().kind == CampaignsRevenue::RCState::Kind::loading;
    input.filteredCaption = TotalsChoice::isNarrowed(screenState_.campaignSearch(), model_.filters()->filters(),
                                                     CampaignsFilters::defaultFilters(), true);
    input.rangeTitle = ScreenHeader::rangeTitle(model_);
    totals_->setInput(input);
    bar_->setTable(rows, TableKind::campaigns(), "campaigns");
    divider_->setVisible(look() != AppLook::bold);

    if (rows->empty()) {
        setContent("empty|" + std::to_string(total),
                   [&] { return new EmptyRows(*model_.filters(), screenState_, TableKind::campaigns(), total, this); });
    } else {
        DrillTable* table = tableContent(TableKind::campaigns(), "campaigns", [this](const DrillSortOrder& order) {
            model_.rows()->setCampaignSort(order);
        });
        table->setOpen([this](std::int64_t id) { model_.navigation()->open(DrillRoute::toCampaign(id)); });
        table->setAppIcon(metadata_ ? metadata_->appIcon(session_.key().adamId) : std::nullopt, icons_);
        table->setSort(model_.rows()->campaignSort());
        table->setRows(rows, total);
    }
    // The bottom note stays under whatever content shows.
    column()->removeWidget(rcBottom_);
    column()->addWidget(rcBottom_);
}

void CampaignListScreen::followLoadingAll() {
    loadRest_->setText(model_.tree()->status()->loadingAll() ? QStringLiteral("Loading…")
                                                             : QStringLiteral("Load the rest"));
    loadRest_->setEnabled(!model_.tree()->status()->loadingAll());
}

void CampaignListScreen::renderRevenueCat() {
    using Kind = CampaignsRevenue::RCState::Kind;
    const CampaignsRevenue::RCState& state = model_.revenue()->rcState();
    rcError_->setVisible(state.kind == Kind::failed);
    if (state.kind == Kind::failed) rcError_->setFailure(state.message, state.details);

    choice_->setVisible(state.kind == Kind::needsChoice);
    setup_->setVisible(state.kind == Kind::attributionNotSetUp);

    std::optional<QString> note;
    bool noAppleAdsData = false;
    if (state.kind == Kind::ready) {
        if (model_.revenue()->rcNote()) note = QString::fromStdString(scrubbed(*model_.revenue()->rcNote()));
        noAppleAdsData = model_.revenue()->attribution() && !model_.revenue()->attribution()->hasAppleAdsData();
    }
    rcBottom_->setContent(note, noAppleAdsData);
    rcBottom_->setVisible(!rcBottom_->isEmpty());
}

}  // namespace zentor
