/*
 * Lays out the main window's content: a keychain banner above a splitter with the sidebar and a
 * stack that shows either a placeholder or one app's detail view. Signals from the model, the name
 * mask and the look run the follow methods, which read the current state afresh rather than take
 * it from the signal. The selected key leads to a session and the session to a detail view,
 * replaced when the key changes. Titles are computed on demand, so a listener of titleChanged has
 * to ask for them again.
 */
#include "Zentor/shell/RootView.h"

#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/LookChoice.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/onboarding/OnboardingView.h"
#include "Zentor/rank/RankArea.h"
#include "Zentor/rank/RankLookHeader.h"
#include "Zentor/rank/RankLookTabPicker.h"
#include "Zentor/rank/RankLookTop.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/shell/AppDetailSheets.h"
#include "Zentor/shell/AppDetailView.h"
#include "Zentor/shell/KeychainLockedBanner.h"
#include "Zentor/shell/SidebarView.h"
#include "ZentorCore/api/SafeKeychain.h"

namespace zentor {

namespace RootTitles {

// The bold look wins over a selection: the result is empty there even with an app selected.
std::string title(AppLook look, const AppModel& model) {
    if (look == AppLook::bold) return {};
    if (model.sessions()->selection()) return model.metadata()->appName(model.sessions()->selection()->adamId);
    return appDisplayName();
}

// The selection is tested before it is dereferenced; without one there is no id to label.
std::string subtitle(AppLook look, const AppModel& model, NameMask& mask) {
    if (look == AppLook::bold || !model.sessions()->selection()) return {};
    return mask.appId(model.sessions()->selection()->adamId);
}

// Asks for the calm look whatever the current one is, since the bold look would give two empty
// strings. A name "Notes" with the label "App 42" gives "Notes — App 42"; without a selection the
// id is empty and the name stands alone, with no dangling dash.
std::string caption(const AppModel& model, NameMask& mask) {
    const std::string name = title(AppLook::calm, model);
    const std::string id = subtitle(AppLook::calm, model, mask);
    return id.empty() ? name : name + " \u2014 " + id;
}

std::string placeholderDescription(const AppModel& model) {
    return model.accounts()->hasCredentials() ? pickDescription : connectDescription;
}

}  // namespace RootTitles

// The widgets are built before anything is connected, because the follow methods use the sidebar,
// the stack and the placeholder without checking them. Model, mask and look may each be null.
// Model and look are guarded pointers that turn null when their object dies; the mask is a plain
// pointer and has to outlive this view.
RootView::RootView(AppModel* model, NameMask* mask, LookChoice* look, QWidget* parent)
    : QWidget(parent), model_(model), mask_(mask), look_(look) {
    setObjectName(QStringLiteral("rootView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    banner_ = new KeychainLockedBanner(KeychainLockedError::userMessage(), this);
    banner_->hide();
    // A retry takes the same path as showing the view: it starts the accounts again.
    connect(banner_, &KeychainLockedBanner::retry, this, [this] {
        if (model_) model_->accounts()->start();
    });
    column->addWidget(banner_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("rootSplitter"));
    // Dragging the handle stops at the sidebar's minimum width instead of folding it away, so its
    // width stays between 220 and 360.
    splitter_->setChildrenCollapsible(false);
    sidebar_ = new SidebarView(model_, mask_, splitter_);
    sidebar_->setMinimumWidth(220);
    sidebar_->setMaximumWidth(360);
    splitter_->addWidget(sidebar_);

    detailStack_ = new QStackedWidget(splitter_);
    detailStack_->setObjectName(QStringLiteral("detailArea"));
    placeholder_ = new QWidget(detailStack_);
    auto* center = new QVBoxLayout(placeholder_);
    center->addStretch(1);
    auto* symbol = new QLabel(placeholder_);
    symbol->setObjectName(QStringLiteral("placeholderSymbol"));
    Symbols::apply(symbol, "app.dashed", 48);
    symbol->setAlignment(Qt::AlignCenter);
    center->addWidget(symbol);
    placeholderTitle_ = plainLabel(QString::fromUtf8(RootTitles::placeholderTitle), placeholder_);
    placeholderTitle_->setObjectName(QStringLiteral("placeholderTitle"));
    placeholderTitle_->setFont(pixelFont(22, QFont::Bold));
    placeholderTitle_->setAlignment(Qt::AlignCenter);
    center->addWidget(placeholderTitle_);
    placeholderDescription_ = plainLabel(QString(), placeholder_);
    placeholderDescription_->setObjectName(QStringLiteral("placeholderDescription"));
    placeholderDescription_->setFont(pixelFont(13));
    placeholderDescription_->setAlignment(Qt::AlignCenter);
    placeholderDescription_->setWordWrap(true);
    setTextColor(placeholderDescription_, palette().color(QPalette::PlaceholderText));
    center->addWidget(placeholderDescription_);
    center->addStretch(1);
    detailStack_->addWidget(placeholder_);
    splitter_->addWidget(detailStack_);
    // When the window grows, the extra width goes to the detail area and the sidebar keeps its
    // own.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({260, 1180});
    column->addWidget(splitter_, 1);

    if (model_) {
        connect(model_->accounts(), &AppAccounts::showOnboardingChanged, this, &RootView::followOnboarding);
        connect(model_->accounts(), &AppAccounts::keychainLockedChanged, this, &RootView::followKeychain);
        connect(model_->sessions(), &SessionRegistry::selectionChanged, this, &RootView::followSelection);
        // Queued: a reconnect drops the sessions before it clears the selection, and following
        // at once would make a new session for the app that is about to be deselected.
        connect(model_->sessions(), &SessionRegistry::sessionsChanged, this, &RootView::followSelection,
                Qt::QueuedConnection);
        connect(model_->accounts(), &AppAccounts::credentialsChanged, this, &RootView::followCredentials);
        connect(model_->accounts(), &AppAccounts::tokenProviderChanged, this, &RootView::followSelection);
        connect(model_->metadata(), &AppMetadataStore::appNamesChanged, this, &RootView::titleChanged);
        followKeychain();
    }
    if (mask_) connect(mask_, &NameMask::enabledChanged, this, &RootView::titleChanged);
    if (look_) connect(look_, &LookChoice::lookChanged, this, &RootView::followLook);
    // The look is followed after the selection, so that a detail view made here already hears of
    // it too. Signals emitted during construction reach no outside listener; the owner has to read
    // the titles and the refresh action itself once the view is made.
    followCredentials();
    followSelection();
    followLook();
    followOnboarding();
}

// Classic stands in when no look choice was given or it no longer exists.
AppLook RootView::look() const { return look_ ? look_->look() : AppLook::classic; }

std::string RootView::title() const { return model_ ? RootTitles::title(look(), *model_) : appDisplayName(); }

std::string RootView::subtitle() const {
    return model_ && mask_ != nullptr ? RootTitles::subtitle(look(), *model_, *mask_) : std::string();
}

std::string RootView::caption() const {
    if (!model_) return appDisplayName();
    if (!mask_) return title();
    return RootTitles::caption(*model_, *mask_);
}

// A detail view counts only while it is the stack's current page. That is why followSelection
// switches the page before it emits refreshActionChanged.
RefreshAction RootView::refreshAction() const {
    if (!detail_ || detailStack_->currentWidget() != detail_) return {};
    return detail_->refreshAction();
}

AppDetailView* RootView::detail() const { return detail_; }

OnboardingView* RootView::onboarding() const { return onboarding_; }

QWidget* RootView::detailArea() const { return detailStack_; }

void RootView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing starts the model; it returns at once when credentials are already loaded.
    if (model_) model_->accounts()->start();
}

// Keeps at most one sheet: a repeated request while one is open changes nothing, and a withdrawn
// request closes the open one.
void RootView::followOnboarding() {
    if (!model_) return;
    if (model_->accounts()->showOnboarding()) {
        if (onboarding_) return;
        auto* sheet = new OnboardingView(model_->accounts(), look(), window());
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        onboarding_ = sheet;
        // However the sheet closes, the model no longer asks for it.
        connect(sheet, &QDialog::finished, this, [this] {
            if (model_) model_->accounts()->setShowOnboarding(false);
        });
        // open() returns at once, unlike exec(), so the constructor or signal handler that led
        // here runs on while the sheet is up.
        sheet->open();
    } else if (onboarding_) {
        OnboardingView* sheet = onboarding_;
        // Cleared before done(), because finished sets the model's flag, which can lead back here;
        // that call must find no sheet left to close.
        onboarding_ = nullptr;
        sheet->done(QDialog::Accepted);
    }
}

// The placeholder text depends on whether credentials exist, so it is renewed even while a detail
// view covers it.
void RootView::followCredentials() {
    if (model_) placeholderDescription_->setText(QString::fromStdString(RootTitles::placeholderDescription(*model_)));
    followSelection();
}

void RootView::followSelection() {
    // Making a session announces it; that announcement lands here again and is not needed.
    if (followingSelection_) return;
    followingSelection_ = true;
    AppSession* session = nullptr;
    if (model_ && model_->sessions()->selection())
        session = model_->sessions()->session(*model_->sessions()->selection());
    followingSelection_ = false;
    // Views are matched by key, so repeated signals for the same app keep the screen and its
    // state. Without a session this is false even if nothing was shown, and the placeholder is
    // simply set again.
    const bool same = session != nullptr && detail_ && detail_->key() == *model_->sessions()->selection();
    if (!same) {
        if (detail_) {
            // removeWidget() takes the view out of the stack without deleting it. Deletion waits
            // for the event loop, since code of the old view may still be running; the pointer is
            // cleared by hand because it would stay set until then.
            detailStack_->removeWidget(detail_);
            detail_->deleteLater();
            detail_ = nullptr;
        }
        if (session != nullptr) {
            // A new view for each app: nothing of the previous app's screen carries over.
            // The age the status item tells and the staleness rules run on the session's clock,
            // the one its data were stamped with.
            QPointer<AppSession> clockOwner(session);
            // The clock can be called after the session is gone; the guarded pointer then makes it
            // fall back to the system clock.
            const Clock clock = [clockOwner] { return clockOwner ? clockOwner->now() : systemClock()(); };
            detail_ = new AppDetailView(session, model_, mask_, clock, detailStack_);
            detail_->setRankTableFactory([](const KeywordScreenParts& parts, QWidget* parent) -> QWidget* {
                return new RankArea(parts, parent);
            });
            // The top part dereferences parts.rank, so the detail view must call this factory with
            // a rank set.
            detail_->setRankTopFactory([](const KeywordScreenParts& parts, QWidget* parent) -> QWidget* {
                return new RankLookTop(parts, *parts.rank, parent);
            });
            // Without a mask of its own the view lends the header the session's mask.
            detail_->setLookPieces(
                new RankLookHeader(*session->screenState(), session->key().adamId, model_->metadata(),
                                   model_->iconLoader(), mask_ ? mask_ : session->mask()),
                new RankLookTabPicker(*session->screenState()));
            connect(detail_, &AppDetailView::settingsRequested, this, &RootView::settingsRequested);
            detailStack_->addWidget(detail_);
        }
        detailStack_->setCurrentWidget(detail_ ? static_cast<QWidget*>(detail_) : placeholder_);
        emit refreshActionChanged();
    }
    // Sent even when the view stayed the same, so a listener can be called without any change in
    // the text.
    emit titleChanged();
}

// Passes the look to the parts that need telling and repaints the detail area's background.
void RootView::followLook() {
    const AppLook current = look();
    sidebar_->setLook(current);
    // The detail view made at launch is not inside the window's look root yet when it is
    // made, so its sheets hear of a new look from here.
    if (detail_ && detail_->sheets()) detail_->sheets()->followLook();
    const LookTheme theme = AppLooks::theme(current, colorSchemeOf(palette()));
    if (theme.canvas) {
        // Changes just the window colour of the stack's palette. Auto fill is needed with it, as a
        // plain widget does not paint that colour by itself.
        QPalette canvas = detailStack_->palette();
        canvas.setColor(QPalette::Window, *theme.canvas);
        detailStack_->setPalette(canvas);
        detailStack_->setAutoFillBackground(true);
    } else {
        // Going back to this view's palette drops the canvas colour a previous look may have left.
        detailStack_->setPalette(palette());
        detailStack_->setAutoFillBackground(false);
    }
    emit titleChanged();
}

// Needs a live model, which the constructor checks before it connects or calls this. An empty
// message leaves the banner's text as it was, at first the general one given at construction.
void RootView::followKeychain() {
    // The banner says what keeps the keyring closed: locked, or no password manager running.
    if (model_->accounts()->keychainLocked() && !model_->accounts()->keychainLockedMessage().empty())
        banner_->setMessage(model_->accounts()->keychainLockedMessage());
    banner_->setVisible(model_->accounts()->keychainLocked());
}

}  // namespace zentor
