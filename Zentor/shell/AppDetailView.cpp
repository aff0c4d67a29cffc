#include "Zentor/shell/AppDetailView.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/campaigns/screens/CampaignsView.h"
#include "Zentor/creation/CreateMenuButton.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookRoot.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/revenuecat/AppleAdsAttributionGuide.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/DailyNumbers.h"
#include "Zentor/session/KeywordScreenState.h"
#include "Zentor/session/RankParameters.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBids.h"
#include "Zentor/session/SessionRows.h"
#include "Zentor/session/SheetRequests.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "Zentor/shell/AppDetailStates.h"
#include "Zentor/shell/DetailStatusControls.h"

namespace zentor {

namespace {

QWidget* detailPlaceholder(const char* name, const char* text, QWidget* parent) {
    QLabel* label = plainLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    setTextColor(label, label->palette().color(QPalette::PlaceholderText));
    return label;
}

}  // namespace

AppDetailView::AppDetailView(AppSession* session, AppModel* model, NameMask* mask, Clock clock, QWidget* parent)
    : QWidget(parent), key_(session->key()), session_(session), model_(model), mask_(mask), clock_(std::move(clock)) {
    setObjectName(QStringLiteral("appDetail"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    modes_ = new QStackedWidget(this);
    rankArea_ = new QWidget(modes_);
    rankArea_->setObjectName(QStringLiteral("rankArea"));
    rankColumn_ = new QVBoxLayout(rankArea_);
    rankColumn_->setContentsMargins(0, 0, 0, 0);
    rankColumn_->setSpacing(0);
    modes_->addWidget(rankArea_);
    if (session && session->campaigns()) {
        auto* campaigns =
            new CampaignsView(*session, *session->campaigns(), session->mask(), model ? model->revenueCat() : nullptr,
                              model ? model->defaults() : nullptr, modes_);
        if (model) campaigns->setAppIcons(model->metadata(), model->iconLoader());
        campaigns->setGuideFactory(
            [](AppLook look, QWidget* parent) { return new AppleAdsAttributionGuide(look, parent); });
        connect(campaigns, &CampaignsView::settingsRequested, this, &AppDetailView::settingsRequested);
        campaignsArea_ = campaigns;
    } else {
        campaignsArea_ = detailPlaceholder("campaignsArea", "Campaigns", modes_);
    }
    modes_->addWidget(campaignsArea_);
    column_->addWidget(modes_, 1);

    // The toolbar entries live in one strip the window puts into its toolbar.
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("detailToolbar"));
    auto* bar = new QHBoxLayout(toolbar_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(8);
    history_ = new DetailHistoryButtons(session, toolbar_);
    bar->addWidget(history_);
    search_ = new QLineEdit(toolbar_);
    search_->setObjectName(QStringLiteral("detailSearch"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumWidth(220);
    bar->addWidget(search_);
    create_ = createMenuButton(session ? session->sheets() : nullptr, toolbar_);
    bar->addWidget(create_);
    status_ = new DetailStatusControls(session ? session->rank() : nullptr, session ? session->campaigns() : nullptr,
                                       session ? session->screenState() : nullptr, refreshAction(), clock_, toolbar_);
    bar->addWidget(status_);
    // Shown inside the view until a window takes the strip into its toolbar.
    column_->insertWidget(0, toolbar_);

    find_ = new QAction(QStringLiteral("Find"), this);
    find_->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    find_->setShortcutContext(Qt::WindowShortcut);
    connect(find_, &QAction::triggered, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    addAction(find_);

    connect(search_, &QLineEdit::textEdited, this, &AppDetailView::searchEdited);
    for (auto signal : {&RankRefresh::resultChanged, &RankRefresh::loadingChanged, &RankRefresh::errorChanged})
        connect(session->rank(), signal, this, &AppDetailView::rebuildRankContent);
    KeywordScreenState* state = session->screenState();
    connect(session->keywordRows(), &SessionRows::rowsChanged, this, &AppDetailView::rebuildRankContent);
    connect(state, &KeywordScreenState::filterChanged, this, &AppDetailView::rebuildRankContent);
    connect(state, &KeywordScreenState::filterChanged, this, &AppDetailView::followSearch);
    connect(state, &KeywordScreenState::campaignSearchChanged, this, &AppDetailView::followSearch);
    connect(state, &KeywordScreenState::modeChanged, this, &AppDetailView::followMode);
    for (auto signal : {&RankParameters::periodChanged, &RankParameters::rangeDaysChanged, &RankParameters::slotChanged,
                        &RankParameters::includePausedChanged, &RankParameters::keywordScreensWantPausedChanged}) {
        connect(session->parameters(), signal, this, &AppDetailView::restartRankTaskIfNeeded);
    }
    connect(state, &KeywordScreenState::modeChanged, this, &AppDetailView::restartRankTaskIfNeeded);
    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &AppDetailView::rebuildRankContent);
    if (CampaignsModel* campaigns = session ? session->campaigns() : nullptr) {
        // A new report range is loaded while the campaigns show.
        connect(campaigns->range(), &CampaignsRange::rangeSpecChanged, this, [this] { refreshCampaignsIfShown(); });
        // The prompt names what the open drill screen can find.
        connect(campaigns->navigation(), &CampaignsNavigation::navChanged, this, &AppDetailView::followSearch);
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) appDidBecomeActive();
    });

    sheets_ = new AppDetailSheets(session, mask, this, [this] { return LookRoot::lookOf(this); });

    rebuildTop();
    followMode();
    rebuildRankContent();
}

AppDetailView::~AppDetailView() {
    rankTaskStop_.request_stop();
    // Still in a window's toolbar: the entries go with the view they belong to.
    if (toolbar_ && toolbar_->parent() != this) delete toolbar_.data();
}

void AppDetailView::setRankTableFactory(RankContentFactory factory) {
    tableFactory_ = std::move(factory);
    shownKind_.reset();
    rebuildRankContent();
}

void AppDetailView::addLeadingToolbarEntry(QWidget* entry) {
    if (!toolbar_ || !entry) return;
    entry->setParent(toolbar_);
    if (auto* bar = qobject_cast<QHBoxLayout*>(toolbar_->layout())) bar->insertWidget(0, entry);
}

void AppDetailView::setLookPieces(QWidget* boldHeader, QWidget* calmToolbarEntry) {
    if (boldHeader) {
        boldHeader->setParent(this);
        column_->insertWidget(column_->indexOf(modes_), boldHeader);
        boldHeader_ = boldHeader;
    }
    if (calmToolbarEntry) {
        addLeadingToolbarEntry(calmToolbarEntry);
        calmToolbarEntry_ = calmToolbarEntry;
    }
    followLook();
}

void AppDetailView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A LookRoot re-tints its palette when the look changes; the palette reaches us here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) followLook();
}

void AppDetailView::followLook() {
    const bool bold = LookRoot::lookOf(this) == AppLook::bold;
    if (boldHeader_) boldHeader_->setVisible(bold);
    if (calmToolbarEntry_) calmToolbarEntry_->setVisible(!bold);
}

void AppDetailView::setRankTopFactory(RankContentFactory factory) {
    topFactory_ = std::move(factory);
    rebuildTop();
}

QWidget* AppDetailView::rankContent() const { return rankContent_; }

RefreshAction AppDetailView::refreshAction() {
    QPointer<AppDetailView> self(this);
    return [self] {
        if (self) self->refreshNow();
    };
}

bool AppDetailView::showsCampaignKeywords(const CampaignsModel& campaigns) {
    return campaigns.navigation()->keywordScreen().has_value();
}

void AppDetailView::refreshNow() {
    if (!session_) return;
    if (session_->screenState()->mode() == DetailMode::campaigns) {
        CampaignsModel* campaigns = session_->campaigns();
        if (!campaigns) return;
        // This week's numbers beside the shown keywords come again too, whatever the campaigns do.
        if (session_->screenState()->rankSource() == RankSource::thisWeek && showsCampaignKeywords(*campaigns) &&
            !session_->daily()->loading()) {
            session_->daily()->load(session_->parameters()->slot(), true);
        }
        // A forced load would give up the running one and start over, again on every press.
        if (campaigns->tree()->status()->loading()) return;
        campaigns->range()->refresh(true, false);
        return;
    }
    if (session_->rank()->loading()) return;
    session_->rank()->refresh(true, true, false, false);
}

void AppDetailView::retryLoad() {
    if (session_) session_->rank()->refresh(true, true, false, false);
}

void AppDetailView::clearSearch() {
    if (!session_) return;
    KeywordFilter filter = session_->screenState()->filter();
    filter.search.clear();
    session_->screenState()->setFilter(std::move(filter));
}

void AppDetailView::appDidBecomeActive() {
    if (!session_) return;
    if (session_->screenState()->mode() == DetailMode::rank) {
        session_->rank()->autoRefreshIfStale(clock_());
    } else if (CampaignsModel* campaigns = session_->campaigns()) {
        // Runs to its end whatever becomes of the view; the session and its campaigns may not.
        QPointer<AppSession> session(session_);
        auto loadDaily = [session] {
            CampaignsModel* shown = session ? session->campaigns() : nullptr;
            if (shown && session->screenState()->rankSource() == RankSource::thisWeek &&
                showsCampaignKeywords(*shown)) {
                session->daily()->load(session->parameters()->slot(), false);
            }
        };
        // A window left open overnight: the same report range now covers other days.
        if (campaignsTaskKey_ && *campaignsTaskKey_ != campaignsKey(*campaigns)) {
            refreshCampaignsIfShown(std::move(loadDaily));
            return;
        }
        campaigns->range()->autoRefreshIfStale(clock_(), std::move(loadDaily));
    }
}

void AppDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (appeared_) return;
    appeared_ = true;
    restartRankTaskIfNeeded();
    refreshCampaignsIfShown();
}

void AppDetailView::restartRankTaskIfNeeded() {
    if (!session_ || !appeared_) return;
    const RankTaskID id{session_->parameters()->fetchKey(), session_->screenState()->mode() == DetailMode::rank};
    if (rankTask_ == id) return;
    rankTask_ = id;
    rankTaskStop_.request_stop();
    // In the campaigns mode the task only restores a result of the key, without asking Apple.
    rankTaskStop_ = session_->rank()->refresh(false, id.visible, id.visible, false);
}

void AppDetailView::followMode() {
    if (!session_) return;
    const bool rank = session_->screenState()->mode() == DetailMode::rank;
    if (rank) {
        if (rankTopStale_) rebuildTop();
        rebuildRankContent();
    }
    modes_->setCurrentWidget(rank ? rankArea_ : campaignsArea_);
    refreshCampaignsIfShown();
    history_->setVisible(!rank);
    followSearch();
}

AppDetailView::CampaignsTaskKey AppDetailView::campaignsKey(const CampaignsModel& campaigns) {
    CampaignsRange::Key key = campaigns.range()->currentKey();
    return {std::move(key.start), std::move(key.end)};
}

void AppDetailView::refreshCampaignsIfShown(std::function<void()> done) {
    CampaignsModel* campaigns = session_ ? session_->campaigns() : nullptr;
    if (!campaigns || !appeared_ || session_->screenState()->mode() != DetailMode::campaigns) {
        if (done) done();
        return;
    }
    campaignsTaskKey_ = campaignsKey(*campaigns);
    campaigns->range()->refresh(false, false, std::move(done));
}

void AppDetailView::followSearch() {
    if (!session_ || writingSearch_) return;
    const bool rank = session_->screenState()->mode() == DetailMode::rank;
    const QString text = QString::fromStdString(rank ? session_->screenState()->filter().search
                                                     : session_->screenState()->campaignSearch());
    if (search_->text() != text) search_->setText(text);
    search_->setPlaceholderText(QString::fromLatin1(searchPrompt(*session_)));
}

const char* AppDetailView::searchPrompt(const AppSession& session) {
    if (session.screenState()->mode() == DetailMode::rank) return "Search keywords, campaigns, ad groups";
    const CampaignsModel* campaigns = session.campaigns();
    // Inside a campaign or an ad group there are no campaigns left to find.
    if (campaigns && !campaigns->navigation()->nav().path.empty()) return "Search ad groups, keywords";
    return "Search campaigns, ad groups, keywords";
}

void AppDetailView::searchEdited(const QString& text) {
    if (!session_) return;
    writingSearch_ = true;
    if (session_->screenState()->mode() == DetailMode::rank) {
        KeywordFilter filter = session_->screenState()->filter();
        filter.search = text.toStdString();
        session_->screenState()->setFilter(std::move(filter));
    } else {
        session_->screenState()->setCampaignSearch(text.toStdString());
    }
    writingSearch_ = false;
}

void AppDetailView::rebuildTop() {
    if (!session_) return;
    if (session_->screenState()->mode() != DetailMode::rank) {
        // Made when the Rank mode shows: its counts would prepare the rank rows meanwhile.
        rankTopStale_ = true;
        dropRankTop();
        return;
    }
    rankTopStale_ = false;
    dropRankTop();
    if (topFactory_) top_ = topFactory_(session_->keywordScreen(), rankArea_);
    if (top_) rankColumn_->insertWidget(0, top_);
}

void AppDetailView::retire(QWidget* part) {
    // It may be on the call stack, so it goes later; from now on it hears neither the session
    // nor any of its parts.
    rankColumn_->removeWidget(part);
    part->hide();
    std::vector<QObject*> senders = session_->parts();
    senders.push_back(session_);
    QList<QObject*> receivers = part->findChildren<QObject*>();
    receivers.prepend(part);
    for (const QObject* sender : senders) {
        for (QObject* receiver : receivers) disconnect(sender, nullptr, receiver, nullptr);
    }
    part->deleteLater();
}

void AppDetailView::dropRankTop() {
    if (top_) {
        rankColumn_->removeWidget(top_);
        delete top_;
        top_ = nullptr;
    }
}

void AppDetailView::rebuildRankContent() {
    if (!session_) return;
    if (session_->screenState()->mode() != DetailMode::rank) {
        // The Rank area is hidden: deciding what it shows would build the rank rows, and a
        // table left there would rebuild its rows on every change of the check. Both wait
        // until the Rank mode shows.
        if (rankContent_) {
            retire(rankContent_);
            rankContent_ = nullptr;
        }
        if (top_) {
            retire(top_);
            top_ = nullptr;
            rankTopStale_ = true;
        }
        shownKind_.reset();
        shownText_.reset();
        return;
    }
    const RankContentKind kind = rankContentKind(*session_);
    auto scrub = [this](const std::string& text) { return mask_ && mask_->enabled() ? mask_->scrub(text) : text; };
    std::optional<UnavailableText> text;
    if (kind == RankContentKind::error) text = AppDetailText::errorState(session_->rank()->error().value_or(""), scrub);
    if (kind == RankContentKind::empty) {
        text =
            AppDetailText::emptyState(!session_->keywordRows()->visibleStatuses().empty(),
                                      session_->rank()->result()->warnings, session_->screenState()->filter(), scrub);
    }
    const std::optional<std::pair<std::string, std::string>> shownText =
        text ? std::optional(std::pair(text->title, text->description)) : std::nullopt;
    if (shownKind_ == static_cast<int>(kind) && shownText_ == shownText) return;
    shownKind_ = static_cast<int>(kind);
    shownText_ = shownText;

    if (rankContent_) {
        rankColumn_->removeWidget(rankContent_);
        rankContent_->deleteLater();
    }
    switch (kind) {
        case RankContentKind::loading: rankContent_ = new RankLoadingView(session_->rank(), rankArea_); break;
        case RankContentKind::error:
            rankContent_ = new UnavailableView(
                *text, [this] { retryLoad(); }, rankArea_);
            break;
        case RankContentKind::blank: rankContent_ = new QWidget(rankArea_); break;
        case RankContentKind::table:
            rankContent_ = tableFactory_ ? tableFactory_(session_->keywordScreen(), rankArea_)
                                         : detailPlaceholder("keywordTablePlaceholder", "Keywords", rankArea_);
            break;
        case RankContentKind::empty:
            rankContent_ = new UnavailableView(
                *text, [this] { clearSearch(); }, rankArea_);
            break;
    }
    rankContent_->setObjectName(rankContent_->objectName().isEmpty() ? QStringLiteral("rankContent")
                                                                     : rankContent_->objectName());
    rankColumn_->addWidget(rankContent_, 1);
}

AppSession* AppDetailView::session() const { return session_; }

}  // namespace zentor
