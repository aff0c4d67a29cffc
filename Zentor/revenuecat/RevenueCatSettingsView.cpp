/*
 * Draws the settings tab as four sections and rebuilds just those that a change touches. Model
 * signals mark sections in dirty_ through scheduleRebuild, and a zero-length timer then runs
 * rebuild once for all the marks gathered. Since widgets are replaced, whatever must outlast them
 * is kept in members, such as the typed keys and the error whose details are open. Buttons call
 * the access object or open a sheet through present, one at a time, and the model's signals bring
 * the outcome back into the layout. Callbacks handed to sheets and to the access object hold a
 * QPointer to the tab.
 */
#include "Zentor/revenuecat/RevenueCatSettingsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/CalmCard.h"
#include "Zentor/look/CalmSection.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/Symbols.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BoxLayouts.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/revenuecat/AppleAdsAttributionGuide.h"
#include "Zentor/revenuecat/ConnectSheets.h"
#include "Zentor/revenuecat/ErrorLabel.h"
#include "Zentor/revenuecat/MappingSheet.h"
#include "Zentor/revenuecat/RevenueCatSheet.h"
#include "Zentor/revenuecat/RevenueCatTabParts.h"
#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatCatalog.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"

#include <utility>

namespace zentor {

using namespace RevenueCatTabParts;

// A null model leaves access_, catalog_ and mask_ null as well. The tab is still built then, from
// a default state, and follows no signals.
RevenueCatSettingsView::RevenueCatSettingsView(AppModel* model, AppLook look, QWidget* parent)
    : QWidget(parent),
      model_(model),
      access_(model != nullptr ? model->revenueCat()->access() : nullptr),
      catalog_(model != nullptr ? model->revenueCat()->catalog() : nullptr),
      mask_(model != nullptr ? &model->nameMask() : nullptr),
      look_(look) {
    setObjectName(QStringLiteral("revenueCatSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With an interval of zero the timer fires when control returns to the event loop. Several
    // signals sent in one turn, such as new keys and a new status, therefore cause a single
    // rebuild.
    rebuildTimer_.setSingleShot(true);
    rebuildTimer_.setInterval(0);
    connect(&rebuildTimer_, &QTimer::timeout, this, &RevenueCatSettingsView::rebuild);

    // Each change lays out again the sections that show it.
    const auto follow = [this](auto* sender, auto signal, unsigned sections) {
        // The section bits are captured by value because follow's argument is gone when the signal
        // comes. With this as context the connection ends with the tab.
        connect(sender, signal, this, [this, sections] { scheduleRebuild(sections); });
    };
    // Leaves out the attribution section, whose text is fixed; it is rebuilt only as part of a
    // whole new layout.
    constexpr unsigned everyState = connectionSection_ | appsSection_ | keysSection_;
    if (access_ && catalog_) {
        // Saved keys decide whether "Your apps" shows and where the error goes.
        follow(access_.data(), &RevenueCatAccess::keysChanged, everyState);
        // The project count and the unreadable projects, and the mapping lines.
        follow(catalog_.data(), &RevenueCatCatalog::directoryChanged, everyState);
        // A check in flight: the spinners and the Refresh buttons.
        follow(access_.data(), &RevenueCatAccess::statusChanged, connectionSection_ | keysSection_);
        follow(access_.data(), &RevenueCatAccess::connectErrorChanged, connectionSection_ | keysSection_);
        follow(catalog_.data(), &RevenueCatCatalog::choicesChanged, appsSection_);
        follow(access_.data(), &RevenueCatAccess::keychainLockedChanged, everyState);
        follow(access_.data(), &RevenueCatAccess::signedInChanged, everyState);
        follow(access_.data(), &RevenueCatAccess::signInExpiredChanged, connectionSection_);
        follow(access_.data(), &RevenueCatAccess::signingInChanged, connectionSection_);
    }
    if (model_) {
        follow(model_->accounts(), &AppAccounts::accountsChanged, appsSection_);
        // The three signals must have the same signature to share one list.
        for (auto signal : {&AppMetadataStore::appNamesChanged, &AppMetadataStore::appIconsChanged,
                            &AppMetadataStore::appBundleIdsChanged}) {
            follow(model_->metadata(), signal, appsSection_);
        }
    }
    // Names show in the apps, the error and the unreadable projects.
    if (mask_) follow(mask_.data(), &NameMask::enabledChanged, everyState);

    // Marks everything and rebuilds directly instead of waiting for the timer, so content_ and the
    // sections exist when the constructor returns. rebuild stops the timer, so the work is not
    // done a second time.
    scheduleRebuild(allSections_);
    rebuild();
}

// A new look changes the frame as well as the sections, and only a rebuild of all sections makes a
// new frame.
void RevenueCatSettingsView::setLook(AppLook look) {
    if (look == look_) return;
    look_ = look;
    scheduleRebuild(allSections_);
    rebuild();
}

// Takes a fresh snapshot on each call, so the rules in RevenueCatTab work on plain values and not
// on live objects. Without an access object the default state is returned.
RevenueCatTab::State RevenueCatSettingsView::state() const {
    RevenueCatTab::State state;
    if (!access_) return state;
    state.keychainLocked = access_->keychainLocked();
    state.keychainMissing = access_->keychainMissing();
    state.signedIn = access_->signedIn();
    state.signInExpired = access_->signInExpired();
    state.signingIn = access_->signingIn();
    state.checking = access_->status().kind == RevenueCatAccess::Status::Kind::checking;
    // Set only when a directory is there, so that a directory not yet loaded is not reported as
    // one with no projects.
    if (catalog_->directory()) state.projectCount = catalog_->directory()->projectCount();
    state.keysSaved = !access_->keys().empty();
    state.hasConnectError = access_->connectError().has_value();
    state.signInOffered = !access_->clientID().empty();
    return state;
}

// The free function has the same name as this method, so the call needs its namespace.
std::vector<PromotedApp> RevenueCatSettingsView::promotedApps() const {
    if (!model_ || !mask_) return {};
    return zentor::promotedApps(model_->accounts()->list(), model_->metadata()->appNames(),
                                model_->metadata()->appIcons(), model_->metadata()->appBundleIds(), *mask_);
}

// Searches the current layout only; parts taken out by a rebuild no longer belong to content_. The
// pointer is good only until the section that holds the button is built again.
QPushButton* RevenueCatSettingsView::button(const char* objectName) const {
    return content_ != nullptr ? content_->findChild<QPushButton*>(QString::fromUtf8(objectName)) : nullptr;
}

// Null when the current key section shows no such field.
QLineEdit* RevenueCatSettingsView::keyField() const {
    return content_ != nullptr ? content_->findChild<QLineEdit*>(QStringLiteral("rcKeyField")) : nullptr;
}

QLineEdit* RevenueCatSettingsView::extraKeyField() const {
    return content_ != nullptr ? content_->findChild<QLineEdit*>(QStringLiteral("rcExtraKeyField")) : nullptr;
}

// Does at once what scheduleRebuild leaves to the timer, for callers that need the new layout on
// return.
void RevenueCatSettingsView::refreshNow() {
    scheduleRebuild(allSections_);
    rebuild();
}

// Marks add up until the next rebuild, so a later call for one section does not drop an earlier
// one for another.
void RevenueCatSettingsView::scheduleRebuild(unsigned sections) {
    dirty_ |= sections;
    rebuildTimer_.start();
}

void RevenueCatSettingsView::rebuild() {
    rebuildTimer_.stop();
    // The marks are taken and cleared before anything is built, so a change reported during the
    // build is kept for the next run.
    const unsigned sections = std::exchange(dirty_, 0u);
    if (sections == 0) return;
    // The classic look is drawn as calm here.
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    // Read again on each rebuild because the palette may have changed between light and dark. It
    // has to come before makeFrame and the sections, which all draw with theme_.
    theme_ = AppLooks::theme(drawn, colorSchemeOf(palette()));
    if (access_) {
        // Open "Details" belong to one error; another error starts closed.
        const auto& note = access_->connectError();
        if (!note || !detailsOpenFor_ || detailsOpenFor_->first != note->message ||
            detailsOpenFor_->second != note->details) {
            detailsOpenFor_.reset();
        }
    }

    // A field being typed in keeps the focus and its cursor in the new layout.
    QString focused;
    int cursor = 0;
    // The field itself may be about to go, so its object name is kept; the new field is found by
    // that name. Only a field inside this tab counts.
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget()); field != nullptr && isAncestorOf(field)) {
        focused = field->objectName();
        cursor = field->cursorPosition();
    }
    // Read before makeFrame, which may replace the scroll area and with it the position.
    const int scrolled = scroll_ != nullptr ? scroll_->verticalScrollBar()->value() : 0;
    // The look and the palette show in the frame itself: a whole new layout gets a new one.
    if (sections == allSections_) makeFrame();
    // The first rebuild marks all sections, so makeFrame has made the holders before buildSection
    // uses them.
    for (unsigned section : {connectionSection_, appsSection_, keysSection_, attributionSection_}) {
        if ((sections & section) != 0) buildSection(section);
    }
    scroll_->verticalScrollBar()->setValue(scrolled);
    if (!focused.isEmpty()) {
        // The new layout may no longer have the field, for example after its section has changed
        // form; the focus is then not restored.
        if (auto* field = content_->findChild<QLineEdit*>(focused)) {
            field->setFocus();
            field->setCursorPosition(cursor);
        }
    }
}

// Makes the scroll area, its content and four empty holders, one for each section. With a holder
// per section, buildSection can replace one part without moving the others. theme_ must be up to
// date before the call.
void RevenueCatSettingsView::makeFrame() {
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    if (scroll_ != nullptr) {
        // A rebuild may come from inside a click of the old layout; it goes later.
        scroll_->hide();
        // Without a parent the old area leaves the tab's layout at once, and the new one takes its
        // place there.
        scroll_->setParent(nullptr);
        scroll_->deleteLater();
    }
    scroll_ = verticalScrollArea(this);
    scroll_->setObjectName(QStringLiteral("revenueCatScroll"));
    content_ = new QWidget();
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(18);
    // The old holders belong to the old content and are deleted with it, so their pointers must
    // not stay in the list.
    holders_.clear();
    for (int i = 0; i < 4; ++i) {
        auto* holder = new QWidget(content_);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        holders_.push_back(holder);
        stack->addWidget(holder);
    }
    stack->addStretch(1);
    // The scroll area takes ownership of content_, which is why the old content needs no deletion
    // of its own.
    scroll_->setWidget(content_);
    CalmChrome::apply(scroll_, theme_, drawn);
    layout()->addWidget(scroll_);
    scroll_->show();
}

void RevenueCatSettingsView::buildSection(unsigned section) {
    // Turns a section's bit into its position in holders_, which is also its place from top to
    // bottom. Anything but the first three bits counts as the attribution section, as in the
    // switch below, so the section passed must be a single bit and not a combination.
    const int index = section == connectionSection_ ? 0 : section == appsSection_ ? 1 : section == keysSection_ ? 2 : 3;
    QWidget* holder = holders_[static_cast<std::size_t>(index)];
    // The old part may be inside a click that is still running: it leaves the tab now and goes
    // later.
    for (QWidget* old : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    const RevenueCatTab::State current = state();
    // Stays null when a section has nothing to show, as "Your apps" does when showsYourApps says
    // no.
    QWidget* part = nullptr;
    switch (section) {
        case connectionSection_: part = connectionSection(current, holder); break;
        case appsSection_: part = RevenueCatTab::showsYourApps(current) ? yourAppsSection(holder) : nullptr; break;
        case keysSection_: part = keyCard(current, holder); break;
        default: part = attributionSection(holder); break;
    }
    // A hidden holder takes no room in the layout, so an absent section does not leave a double
    // gap between its neighbours.
    holder->setVisible(part != nullptr);
    if (part != nullptr) {
        holder->layout()->addWidget(part);
        // A child added to a shown widget would only show with the next turn of the loop.
        part->show();
    }
}

QWidget* RevenueCatSettingsView::yourAppsSection(QWidget* parent) {
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    auto* apps = new CalmSection("Your apps", std::nullopt, theme_, drawn, parent);
    apps->setObjectName(QStringLiteral("rcYourApps"));
    apps->column()->addWidget(appList(apps));
    return apps;
}

QWidget* RevenueCatSettingsView::connectionSection(const RevenueCatTab::State& state, QWidget* parent) {
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    // The sign-in case leaves the switch and shares the code after it. The other two return from
    // inside.
    switch (RevenueCatTab::connection(state)) {
        case RevenueCatTab::Connection::keychainLocked:
            return lockedNotice(RevenueCatTab::keyringNotice(state), parent);
        case RevenueCatTab::Connection::signedIn: {
            auto* section = new CalmSection("RevenueCat", std::nullopt, theme_, drawn, parent);
            section->setObjectName(QStringLiteral("rcSignedIn"));
            section->column()->addWidget(signedInContent(state, section));
            return section;
        }
        case RevenueCatTab::Connection::signIn: break;
    }
    auto* section = new CalmSection("RevenueCat", std::nullopt, theme_, drawn, parent);
    section->setObjectName(QStringLiteral("rcSignIn"));
    section->column()->addWidget(signInContent(state, section));
    return section;
}

// Stands in for the whole connection section while the keyring is locked. The title and body come
// from the notice, and only the warning colours and the button are decided here.
QWidget* RevenueCatSettingsView::lockedNotice(const RevenueCatTab::KeyringNotice& notice, QWidget* parent) {
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    auto* card = new CalmCard(theme_, 10, 14, drawn, parent);
    card->setObjectName(QStringLiteral("rcLockedNotice"));
    auto* title = new QWidget(card);
    QHBoxLayout* titleLine = rowLayout(title);
    titleLine->setSpacing(6);
    auto* lock = new QLabel(title);
    Symbols::apply(lock, "lock.fill", 14, theme_.warn.text);
    QLabel* text = textLabel(QString::fromStdString(notice.title), 13.5, QFont::DemiBold, title);
    setTextColor(text, theme_.warn.text);
    titleLine->addWidget(lock);
    titleLine->addWidget(text);
    titleLine->addStretch(1);
    card->column()->addWidget(title);
    card->column()->addWidget(noteLabel(notice.body, 12.5, theme_.text2, card));
    QPushButton* retry = tabButton(QStringLiteral("Try again"), "rcTryAgain", card);
    connect(retry, &QPushButton::clicked, this, [this] {
        // No callback is passed: if the lock or the keys change, the followed signals rebuild the
        // sections.
        if (access_) access_->loadSaved();
    });
    card->column()->addWidget(retry, 0, Qt::AlignLeft);
    return card;
}

QWidget* RevenueCatSettingsView::signInContent(const RevenueCatTab::State& state, QWidget* parent) {
    auto* content = new QWidget(parent);
    QVBoxLayout* column = columnLayout(content, 10);
    column->addWidget(textLabel(QStringLiteral("Not signed in"), 13.5, QFont::DemiBold, content));
    column->addWidget(
        noteLabel("One sign-in covers every app in your RevenueCat account. Vantiro only reads, it never "
                  "writes back to RevenueCat.",
                  12.5, theme_.text2, content));
    auto* buttonRow = new QWidget(content);
    QHBoxLayout* line = rowLayout(buttonRow);
    QPushButton* signIn = tabButton(QStringLiteral("Sign in with RevenueCat"), "rcSignInButton", buttonRow);
    CalmPrimaryStyle::apply(signIn, theme_, look_ == AppLook::bold ? AppLook::bold : AppLook::calm);
    // Fixed for the life of this button. A later change of state replaces the whole section and
    // with it the button.
    signIn->setEnabled(RevenueCatTab::signInEnabled(state));
    connect(signIn, &QPushButton::clicked, this, &RevenueCatSettingsView::openConnect);
    line->addWidget(signIn);
    if (state.signingIn) {
        auto* spinner = new BusySpinner(buttonRow);
        spinner->setObjectName(QStringLiteral("rcSignInSpinner"));
        line->addWidget(spinner);
    }
    line->addStretch(1);
    column->addWidget(buttonRow);
    if (RevenueCatTab::showsPartnerNote(state)) {
        QLabel* note = noteLabel(
            "Sign in with RevenueCat turns on once RevenueCat approves Vantiro as a sign-in "
            "partner. Until then, use an API key below - it shows the same numbers.",
            12, theme_.text2, content);
        note->setObjectName(QStringLiteral("rcPartnerNote"));
        column->addWidget(note);
    }
    if (state.signInExpired) {
        QLabel* expired = noteLabel("RevenueCat sign-in expired. Sign in again.", 12, theme_.warn.text, content);
        expired->setObjectName(QStringLiteral("rcExpiredNote"));
        column->addWidget(expired);
    }
    // The same error may belong to the key section instead; the state decides the place.
    // connectErrorLabel can still give null, so its result is checked too.
    if (RevenueCatTab::showsErrorInSignIn(state)) {
        if (QWidget* error = connectErrorLabel(content)) column->addWidget(error);
    }
    return content;
}

QWidget* RevenueCatSettingsView::signedInContent(const RevenueCatTab::State& state, QWidget* parent) {
    auto* content = new QWidget(parent);
    QVBoxLayout* column = columnLayout(content, 10);
    auto* row = new QWidget(content);
    QHBoxLayout* line = rowLayout(row);
    line->addWidget(new StatusDot(theme_.good.fill, row));
    line->addWidget(textLabel(QStringLiteral("Signed in"), 13, QFont::Medium, row));
    // No text means no label, so the row does not claim a count before one is known.
    if (const auto count = RevenueCatTab::projectCountText(state)) {
        QLabel* projects = textLabel(QString::fromStdString(*count), 13, QFont::Normal, row);
        projects->setObjectName(QStringLiteral("rcProjectCount"));
        setTextColor(projects, palette().color(QPalette::PlaceholderText));
        line->addWidget(projects);
    }
    if (state.checking) {
        auto* spinner = new BusySpinner(row);
        spinner->setObjectName(QStringLiteral("rcStatusSpinner"));
        line->addWidget(spinner);
    }
    line->addStretch(1);
    QPushButton* refresh = tabButton(QStringLiteral("Refresh"), "rcRefresh", row);
    // Follows the snapshot. The end of a check arrives through statusChanged, which builds this
    // row again with a new value.
    refresh->setEnabled(RevenueCatTab::refreshEnabled(state));
    connect(refresh, &QPushButton::clicked, this, [this] {
        if (access_) access_->reload();
    });
    QPushButton* disconnect = tabButton(QStringLiteral("Disconnect\u2026"), "rcDisconnect", row);
    markDestructive(disconnect, theme_);
    connect(disconnect, &QPushButton::clicked, this, &RevenueCatSettingsView::openDisconnect);
    line->addWidget(refresh);
    line->addWidget(disconnect);
    column->addWidget(row);
    // Unlike in the sign-in content, no rule is asked here: when signed in, an existing error
    // shows in this section. Both helpers return null when they have nothing to show.
    if (QWidget* error = connectErrorLabel(content)) column->addWidget(error);
    if (QWidget* failures = failuresGroup(content)) column->addWidget(failures);
    return content;
}

QWidget* RevenueCatSettingsView::connectErrorLabel(QWidget* parent) {
    if (!access_ || !access_->connectError()) return nullptr;
    const RevenueCatAccess::ErrorNote& note = *access_->connectError();
    auto* label = new ErrorLabel(note.message, note.details, mask_.data(), parent);
    label->setLook(look_);
    if (QToolButton* details = label->detailsButton()) {
        // Set before rememberDetails is connected, so restoring the open state is not taken for a
        // click by the user. The label's own handler was connected in its constructor and does
        // open the text. rebuild has already dropped the memory if it belonged to another error.
        details->setChecked(detailsOpenFor_.has_value());
        connect(details, &QToolButton::toggled, this, &RevenueCatSettingsView::rememberDetails);
    }
    return label;
}

// Keeps a copy of the error's message and details, not just a flag, so that rebuild can tell
// whether the current error is still the one that was opened. Closing the details clears it.
void RevenueCatSettingsView::rememberDetails(bool open) {
    detailsOpenFor_.reset();
    if (open && access_ && access_->connectError()) {
        detailsOpenFor_.emplace(access_->connectError()->message, access_->connectError()->details);
    }
}

QWidget* RevenueCatSettingsView::attributionSection(QWidget* parent) {
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    auto* section = new CalmSection("Apple Ads in RevenueCat", std::nullopt, theme_, drawn, parent);
    section->setObjectName(QStringLiteral("rcAttribution"));
    section->column()->addWidget(noteLabel(
        "Campaign, ad group and keyword numbers only show if RevenueCat's Apple Ads integration (Advanced) is on in "
        "each project. Only revenue RevenueCat can tie to Apple Ads is shown, not organic revenue.",
        12.5, theme_.text2, section));
    QPushButton* guide = tabButton(QStringLiteral("How to set it up\u2026"), "rcHowToSetUp", section);
    // The guide opens as a sheet, so a click while another sheet is up does nothing.
    connect(guide, &QPushButton::clicked, this, &RevenueCatSettingsView::openGuide);
    section->column()->addWidget(guide, 0, Qt::AlignLeft);
    return section;
}

// Sends the typed key to the access object and shows the check in the key section meanwhile. The
// flag picks which of the two typed texts is used and is passed on with it.
void RevenueCatSettingsView::connectKey(bool extra) {
    if (!access_) return;
    // Set before the call, so that a callback that runs at once can clear it and the flag does not
    // stay on.
    checking_ = true;
    scheduleRebuild(keysSection_);
    // A copy, because the callback clears the member texts and the call must not depend on them.
    const std::string text = extra ? extraKeyText_ : keyText_;
    QPointer<RevenueCatSettingsView> self(this);
    access_->connect(text, extra, [self](const std::optional<std::string>& problem) {
        // The answer may come after the tab has been closed; the QPointer is then null and the
        // answer is dropped.
        if (!self) return;
        self->checking_ = false;
        // A refused key stays for the user to correct; the model shows why.
        if (!problem) {
            // Both fields are emptied after a success, whichever of them held the key.
            self->keyText_.clear();
            self->extraKeyText_.clear();
        }
        self->scheduleRebuild(keysSection_);
    });
}

void RevenueCatSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. Only a show caused by the program itself counts as the tab appearing.
    if (!event->spontaneous()) appear();
}

void RevenueCatSettingsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Makes the answer to a load still running count as outdated.
    ++appearance_;
}

// Loads the saved keys and decides only afterwards whether the key section opens and whether to
// reload, since both depend on what was loaded. The number tells one appearance from the next:
// showing gives 1, hiding 2 and showing again 3, so a late answer for 1 is ignored and the one for
// 3 is used.
void RevenueCatSettingsView::appear() {
    if (!access_) return;
    const std::uint64_t showing = ++appearance_;
    QPointer<RevenueCatSettingsView> self(this);
    access_->loadSaved([self, showing] {
        if (!self || self->appearance_ != showing || !self->access_) return;
        const RevenueCatTab::State current = self->state();
        self->keysExpanded_ = RevenueCatTab::keysExpandedOnAppear(current);
        self->scheduleRebuild(keysSection_);
        if (RevenueCatTab::reloadsOnAppear(current)) self->access_->reload();
    });
}

// Common path for every sheet and for the message box. The dialog deletes itself when closed, so
// sheet_ must not be used after that; the finished handler clears it.
void RevenueCatSettingsView::present(QDialog* sheet) {
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet_ = sheet;
    // However it closes, the tab can present the next one.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // The comparison keeps a dialog that finishes late from clearing a newer one.
        if (sheet_ == sheet) sheet_ = nullptr;
    });
    // open returns at once and does not wait for an answer, so each dialog reports its result
    // through a callback or a signal.
    sheet->open();
}

void RevenueCatSettingsView::openMapping(const PromotedApp& app) {
    // One sheet at a time: a second click while one is open does nothing.
    if (sheet_) return;
    present(new MappingSheet(app, catalog_.data(), mask_.data(), model_ ? model_->iconLoader() : nullptr, look_, this));
}

void RevenueCatSettingsView::openGuide() {
    if (sheet_) return;
    present(new AppleAdsAttributionGuide(look_, this));
}

// The sheet only reports the answer; closing it and starting the sign-in happen here. The callback
// is stored in the sheet, so it holds a QPointer and not a plain pointer to the tab.
void RevenueCatSettingsView::openConnect() {
    if (sheet_) return;
    QPointer<RevenueCatSettingsView> self(this);
    auto* sheet = new ConnectSheet(
        [self](bool signIn) {
            if (!self) return;
            // done closes the dialog without going through the sheet's own reject, and its
            // finished signal clears sheet_. The result code carries no answer, the flag does, so
            // Rejected is used for yes as well. Closing comes before the sign-in starts.
            if (self->sheet_) self->sheet_->done(QDialog::Rejected);
            // The model keeps any problem in its error note, which the sections show.
            if (signIn && self->access_) self->access_->signIn();
        },
        look_, this);
    present(sheet);
}

// Works as openConnect does, with the same order: the sheet is closed first, and only a yes then
// disconnects.
void RevenueCatSettingsView::openDisconnect() {
    if (sheet_) return;
    QPointer<RevenueCatSettingsView> self(this);
    auto* sheet = new DisconnectSheet(
        [self](bool disconnect) {
            if (!self) return;
            if (self->sheet_) self->sheet_->done(QDialog::Rejected);
            if (disconnect && self->access_) self->access_->disconnect();
        },
        look_, this);
    present(sheet);
}

void RevenueCatSettingsView::confirmRemoveKey() {
    if (sheet_) return;
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("rcRemoveKeyConfirmation"));
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(QStringLiteral("Remove the saved API key?"));
    box->setInformativeText(
        QStringLiteral("The saved key is deleted from this computer. Nothing changes in your RevenueCat account."));
    QPushButton* remove = box->addButton(QStringLiteral("Remove key"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("rcRemoveKeyConfirm"));
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Return must not delete the key: Cancel is the default, never the destructive button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The removal hangs on this button's click and not on the dialog's result, so closing the box
    // in another way keeps the key.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (access_) access_->removeKey();
    });
    // Going through present makes the box count as the open sheet, so the other sheets are blocked
    // while it asks.
    present(box);
}

}  // namespace zentor
