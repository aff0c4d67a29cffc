#include "Zentor/campaigns/screens/CampaignsView.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/campaigns/filters/LoadingFilterBar.h"
#include "Zentor/campaigns/model/CampaignsLoadStatus.h"
#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/screens/AdGroupScreen.h"
#include "Zentor/campaigns/screens/CampaignListScreen.h"
#include "Zentor/campaigns/screens/CampaignScreen.h"
#include "Zentor/campaigns/screens/PlaceholderRows.h"
#include "Zentor/campaigns/screens/RevenueCatStrip.h"
#include "Zentor/campaigns/screens/ScreenHeader.h"
#include "Zentor/campaigns/totals/TotalsHeader.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/AppIconSource.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/UnavailableView.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/settings/model/AppSettings.h"
#include "ZentorCore/platform/UserDefaults.h"

namespace zentor {

CampaignsView::Content CampaignsView::contentOf(bool hasResult, bool loading, bool hasError) {
    if (hasResult) return Content::screen;
    if (loading) return Content::loading;
    return hasError ? Content::error : Content::clear;
}

std::string CampaignsView::identityOf(const CampaignsModel& model) {
    switch (contentOf(model.tree()->result().has_value(), model.tree()->status()->loading(),
                      model.tree()->status()->error().has_value())) {
        case Content::loading: return "loading";
        case Content::error: return "error|" + *model.tree()->status()->error();
        case Content::clear: return "clear";
        case Content::screen: break;
    }
    const std::vector<DrillRoute>& path = model.navigation()->nav().path;
    if (path.empty()) return "list";
    const DrillRoute& last = path.back();
    if (last.kind == DrillRoute::Kind::adGroup) return "a" + std::to_string(last.adGroup);
    return "c" + std::to_string(last.campaign);
}

CampaignsView::CampaignsView(AppSession& session, CampaignsModel& model, NameMask* mask, RevenueCatModel* revenueCat,
                             std::shared_ptr<UserDefaults> defaults, QWidget* parent)
    : LookWidget(parent),
      session_(session),
      model_(model),
      mask_(mask),
      revenueCat_(revenueCat),
      defaults_(std::move(defaults)) {
    setObjectName(QStringLiteral("campaignsView"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    hint_ = new RevenueCatStrip(RevenueCatStrip::Kind::hint, this);
    hint_->setObjectName(QStringLiteral("revenueCatHint"));
    hint_->hide();
    column_->addWidget(hint_);
    connect(hint_, &RevenueCatStrip::settingsRequested, this, &CampaignsView::openRevenueCatSettings);
    connect(hint_, &RevenueCatStrip::dismissed, this, [this] {
        if (defaults_) defaults_->set(settings_keys::rcHintDismissed, true);
        followHint();
    });
    if (revenueCat_) {
        RevenueCatAccess* access = revenueCat_->access();
        for (auto signal : {&RevenueCatAccess::keysLoadedChanged, &RevenueCatAccess::keychainLockedChanged,
                            &RevenueCatAccess::signedInChanged})
            connect(access, signal, this, &CampaignsView::followHint);
        connect(access, &RevenueCatAccess::keysChanged, this, &CampaignsView::followHint);
        // A key added or removed, a sign-in or sign-out, or a new mapping: new revenue.
        connect(revenueCat_->catalog(), &RevenueCatCatalog::revisionChanged, this,
                [this](std::int64_t) { model_.revenue()->reloadRevenue(); });
    }
    renderTimer_.setSingleShot(true);
    renderTimer_.setInterval(0);
    connect(&renderTimer_, &QTimer::timeout, this, &CampaignsView::renderNow);
    if (NameMask* mask = mask_) connect(mask, &NameMask::enabledChanged, &renderTimer_, qOverload<>(&QTimer::start));
    connect(model_.tree(), &CampaignsTree::resultChanged, &renderTimer_, qOverload<>(&QTimer::start));
    for (auto signal : {&CampaignsLoadStatus::loadingChanged, &CampaignsLoadStatus::errorChanged,
                        &CampaignsLoadStatus::progressChanged}) {
        connect(model_.tree()->status(), signal, &renderTimer_, qOverload<>(&QTimer::start));
    }
    connect(model_.navigation(), &CampaignsNavigation::navChanged, &renderTimer_, qOverload<>(&QTimer::start));
    renderNow();
}

void CampaignsView::renderNow() {
    renderTimer_.stop();
    std::string identity = identityOf(model_);
    // The failure's sentence is masked when it is made: Hide Names makes it anew.
    NameMask* mask = mask_;
    if (identity.rfind("error|", 0) == 0 && mask && mask->enabled()) identity = "masked " + identity;
    if (content_ && identity == identity_) {
        // The loading view follows the progress message without being made anew.
        if (identity == "loading") {
            if (auto* rows = content_->findChild<PlaceholderRows*>()) {
                const std::optional<CheckProgress>& progress = model_.tree()->status()->progress();
                rows->messageLabel()->setText(
                    QString::fromStdString(progress ? progress->message : std::string("Loading campaigns")));
            }
        }
        return;
    }
    if (content_) {
        column_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    identity_ = identity;
    content_ = makeContent(identity);
    column_->addWidget(content_, 1);
    followHint();
}

void CampaignsView::followHint() {
    // Only the list and its loading view hint; a campaign or ad group screen stays plain.
    const bool place = identity_ == "loading" || identity_ == "list";
    bool dismissed = false;
    if (defaults_) {
        const std::optional<nlohmann::json> stored = defaults_->value(settings_keys::rcHintDismissed);
        dismissed = stored && stored->is_boolean() && stored->get<bool>();
    }
    const RevenueCatAccess* access = revenueCat_ ? revenueCat_->access() : nullptr;
    const bool shows = place && access &&
                       RevenueCatStrip::hintShows(access->keysLoaded(), access->keychainLocked(), access->signedIn(),
                                                  !access->keys().empty(), dismissed);
    hint_->setVisible(shows);
}

void CampaignsView::showEvent(QShowEvent* event) {
    LookWidget::showEvent(event);
    // The saved keys and sign-in are read once, when the area first shows.
    if (!loadedSaved_ && revenueCat_) {
        loadedSaved_ = true;
        revenueCat_->access()->loadSaved();
    }
}

void CampaignsView::openRevenueCatSettings() {
    if (defaults_) defaults_->set(settings_keys::settingsTab, "revenuecat");
    emit settingsRequested();
}

QDialog* CampaignsView::guide() const { return guide_; }

void CampaignsView::showGuide() {
    if (guide_ || !guideFactory_) return;
    guide_ = guideFactory_(look(), this);
    guide_->setAttribute(Qt::WA_DeleteOnClose);
    guide_->open();
}

void CampaignsView::setAppIcons(AppMetadataStore* metadata, AppIconSource* icons) {
    metadata_ = metadata;
    icons_ = icons;
    if (auto* list = qobject_cast<CampaignListScreen*>(content_.data())) list->setAppIcons(metadata_, icons_);
}

QWidget* CampaignsView::makeContent(const std::string& identity) {
    if (identity == "loading") return loadingView();
    if (identity == "clear") return new QWidget(this);
    if (contentOf(model_.tree()->result().has_value(), model_.tree()->status()->loading(),
                  model_.tree()->status()->error().has_value()) == Content::error) {
        std::string message = *model_.tree()->status()->error();
        NameMask* mask = mask_;
        if (mask && mask->enabled() && !message.empty()) message = mask->scrub(message);
        return new UnavailableView(
            {"Could not load the campaigns", "exclamationmark.triangle", message, "Try again"},
            [this] { model_.range()->refresh(true, false); }, this);
    }
    if (identity == "list") {
        auto* list = new CampaignListScreen(model_, session_, this);
        list->setAppIcons(metadata_, icons_);
        connect(list, &CampaignListScreen::openRevenueCatSettings, this, &CampaignsView::openRevenueCatSettings);
        connect(list, &CampaignListScreen::guideRequested, this, &CampaignsView::showGuide);
        return list;
    }
    const DrillRoute& last = model_.navigation()->nav().path.back();
    if (last.kind == DrillRoute::Kind::adGroup)
        return new AdGroupScreen(model_, session_, last.campaign, last.adGroup, this);
    return new CampaignScreen(model_, session_, last.campaign, this);
}

QWidget* CampaignsView::loadingView() {
    auto* view = new QWidget(this);
    view->setObjectName(QStringLiteral("campaignsLoading"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* totals = new TotalsHeader(700, view);
    totals->setPadded(true);
    TotalsViewInput input;
    input.placeholder = true;
    input.rangeTitle = ScreenHeader::rangeTitle(model_);
    totals->setInput(input);
    column->addWidget(totals);
    column->addWidget(new LoadingFilterBar(*model_.filters(), *model_.range(), view));
    if (look() != AppLook::bold) column->addWidget(new LookHairline(view));
    const std::optional<CheckProgress>& progress = model_.tree()->status()->progress();
    column->addWidget(new PlaceholderRows(progress ? progress->message : "Loading campaigns", view), 1);
    return view;
}

void CampaignsView::goBack() {
    model_.navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.goBack(); });
}

void CampaignsView::goForward() {
    model_.navigation()->changeNav([](NavHistory<DrillRoute>& nav) { nav.goForward(); });
}

}  // namespace zentor
