/*
 * Builds a scrolling settings tab from the stored defaults and writes each user change straight
 * back to them. build replaces the whole scroll area for the current look, buildContent fills it
 * section by section and leaves the widgets in members, and the two follow methods later adjust
 * some of those widgets in place. The members mean the newest widgets, because a replaced area
 * lives on until the event loop deletes it. Removing the credentials goes through a confirmation
 * box and then a callback, whose error is kept in a member so that a rebuild can show it again.
 */
#include "Zentor/settings/GeneralSettingsView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/CalmSection.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/LookHairline.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/NoticeBox.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppModel.h"
#include "Zentor/settings/SettingsStepper.h"
#include "Zentor/settings/model/AppSettings.h"
#include "Zentor/support/model/SupportMailLink.h"
#include "Zentor/support/model/SupportModel.h"
#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/support/SupportConfig.h"
#include "ZentorCore/support/SystemName.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace zentor {

namespace {

// The crash-report settings are the support model's own keys.
constexpr const char* sendCrashReportsKey = SupportModel::sendCrashReportsKey;
constexpr const char* crashLastSentKey = SupportModel::lastSentKey;

// A missing key and a value of another type both give the fallback: a stored number 1 does not
// count as true.
bool storedFlag(const UserDefaults& defaults, const char* key, bool fallback) {
    const auto value = defaults.value(key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

// 0 means no time is known, for a missing key as for a value that is not a number; buildContent
// shows the crash label only above 0.
double storedSeconds(const UserDefaults& defaults, const char* key) {
    const auto value = defaults.value(key);
    return value && value->is_number() ? value->get<double>() : 0;
}

// Our own explanatory text: size 12 in the secondary colour, wrapped.
QLabel* explanation(const QString& text, const LookTheme& theme, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(pixelFont(12));
    setTextColor(label, theme.text2);
    return label;
}

}  // namespace

GeneralSettingsView::GeneralSettingsView(AppModel* model, std::shared_ptr<ObservableDefaults> defaults, AppLook look,
                                         SupportModel* support, QWidget* parent)
    : QWidget(parent), model_(model), defaults_(std::move(defaults)), look_(look), support_(support) {
    setObjectName(QStringLiteral("generalSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
    // Without a model the tab still works, with the reset button disabled. Both connections are
    // made here and not in build, which runs again for each new look and would connect them a
    // second time.
    if (model_)
        connect(model_->accounts(), &AppAccounts::credentialsChanged, this, &GeneralSettingsView::followCredentials);
    connect(defaults_.get(), &ObservableDefaults::changed, this, &GeneralSettingsView::followDefaults);
}

std::string GeneralSettingsView::lastCrashSentText(double secondsSince1970) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return "Last crash report sent";
    // The skeleton names only the fields wanted, a day and a short month; the locale's data
    // decides their order and punctuation. ICU calls do nothing once the status holds a failure,
    // so the one check after the formatter covers this call too.
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("dMMM"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) return "Last crash report sent";
    icu::UnicodeString text;
    // UDate counts milliseconds since 1970, hence the factor: 86400 stored seconds become
    // 86400000, one day after the start.
    format.format(static_cast<UDate>(secondsSince1970 * 1000.0), text);
    return "Last crash report sent " + toUTF8(text);
}

// look_ is set before build, which reads it for the theme. The same look again returns early and
// keeps the widgets and the scroll position.
void GeneralSettingsView::setLook(AppLook look) {
    if (look == look_) return;
    look_ = look;
    build();
}

void GeneralSettingsView::build() {
    // The classic look is drawn as calm here.
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    const LookTheme theme = AppLooks::theme(drawn, colorSchemeOf(palette()));
    if (scroll_ != nullptr) {
        // A look chosen on this tab rebuilds it from inside a click; the old one goes later.
        scroll_->hide();
        // The content and its buttons are children of this area and go with it. A deleted widget
        // also leaves its layout by itself, so nothing has to be taken out of the layout here.
        // Until then the hidden area takes no room beside the new one.
        scroll_->deleteLater();
    }
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("generalSettingsScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area takes ownership of the content. Qt wants the content's layout in place
    // before this call, which holds because buildContent sets it first.
    scroll_->setWidget(buildContent(theme));
    CalmChrome::apply(scroll_, theme, drawn);
    layout()->addWidget(scroll_);
    // A new reset button starts enabled, so each build has to bring it in line with the accounts.
    followCredentials();
}

// The content has no parent until build hands it to the scroll area. Everything made here is
// parented to it directly or through a layout or section, so one deletion frees the whole tab, and
// lambdas capture this rather than widgets that a rebuild replaces.
QWidget* GeneralSettingsView::buildContent(const LookTheme& theme) {
    const AppLook drawn = look_ == AppLook::bold ? AppLook::bold : AppLook::calm;
    auto* content = new QWidget();
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(18);
    // Sections appear in the order of these calls. The returned column is where the caller adds
    // the section's rows.
    const auto section = [&](const char* title) {
        auto* s = new CalmSection(title, std::nullopt, theme, drawn, content);
        stack->addWidget(s);
        return s->column();
    };

    // Look
    QVBoxLayout* lookColumn = section("Look");
    auto* picker = new QHBoxLayout();
    picker->setSpacing(0);
    // A button group is exclusive by default: checking one option unchecks the other, and a click
    // on the checked one leaves it checked.
    auto* group = new QButtonGroup(content);
    calm_ = new QPushButton(QStringLiteral("Calm"), content);
    bold_ = new QPushButton(QStringLiteral("Bold"), content);
    // The mark follows the stored choice while the colours follow look_, so the two can differ
    // until setLook is called.
    const AppLook shown = AppLooks::fromStored(AppLooks::storedChoice(*defaults_));
    for (QPushButton* option : {calm_, bold_}) {
        option->setCheckable(true);
        // In a dialog, an auto-default button could be pressed by Return from another control.
        option->setAutoDefault(false);
        group->addButton(option);
        picker->addWidget(option);
    }
    calm_->setAccessibleName(QStringLiteral("Look: Calm"));
    bold_->setAccessibleName(QStringLiteral("Look: Bold"));
    calm_->setChecked(shown != AppLook::bold);
    bold_->setChecked(shown == AppLook::bold);
    // The picker then shows what is read back (a launch argument may hold the look for this run).
    connect(calm_, &QPushButton::clicked, this, [this] {
        // This listens to clicked, not toggled, so the setChecked calls in followDefaults never
        // write the choice again. If the write leads to a rebuild, followDefaults then works on
        // the new buttons, since it reads the members.
        defaults_->set(AppLooks::choiceKey, "calm");
        followDefaults(QString::fromUtf8(AppLooks::choiceKey));
    });
    connect(bold_, &QPushButton::clicked, this, [this] {
        defaults_->set(AppLooks::choiceKey, "bold");
        followDefaults(QString::fromUtf8(AppLooks::choiceKey));
    });
    picker->addStretch(1);
    lookColumn->addLayout(picker);
    lookColumn->addWidget(explanation(
        QStringLiteral(
            "Calm is quiet and light. Bold is stronger, with colour and larger numbers. Changes apply right away."),
        theme, content));

    // Ranking rules and raising bids
    const AppSettings settings = AppSettings::load(*defaults_);
    const auto stepper = [&](const QString& format, std::int64_t minimum, std::int64_t maximum, std::int64_t step,
                             std::int64_t value, const char* key) {
        auto* s = new SettingsStepper(format, minimum, maximum, step, value, content);
        // The key is captured by value: it is a parameter of the outer lambda, and a reference to
        // it would dangle once that returns. Building a stepper emits nothing, so showing a stored
        // value does not write it.
        connect(s, &SettingsStepper::stepped, this, [this, key](std::int64_t v) { defaults_->set(key, v); });
        return s;
    };
    QVBoxLayout* rules = section("Ranking rules");
    targetRank_ = stepper(QStringLiteral("Target rank: #%1"), 1, 10, 1, settings.targetRank, settings_keys::targetRank);
    rules->addWidget(targetRank_);
    rules->addWidget(new LookHairline(drawn, content));
    // Only %1 is a place marker; the last % is printed, so 30 reads "Low share below: 30%". Steps
    // add to the current value and stop at the range's ends: from 98 one step up gives 100, and
    // the next step down gives 95.
    lowShare_ = stepper(QStringLiteral("Low share below: %1%"), 5, 100, 5, settings.lowSharePercent,
                        settings_keys::lowSharePercent);
    rules->addWidget(lowShare_);
    rules->addWidget(
        explanation(QStringLiteral("A keyword is Behind when it ranks lower than the target, and Low share when "
                                   "it holds the target rank but its share is below this value. Changes apply "
                                   "on the next refresh."),
                    theme, content));

    QVBoxLayout* raising = section("Raising bids");
    step_ = stepper(QStringLiteral("Raise by: %1%"), 1, 100, 1, settings.stepPercent, settings_keys::stepPercent);
    raising->addWidget(step_);
    raising->addWidget(new LookHairline(drawn, content));
    maxIncrease_ = stepper(QStringLiteral("Max increase per run: %1%"), 5, 200, 5, settings.maxIncreasePercent,
                           settings_keys::maxIncreasePercent);
    raising->addWidget(maxIncrease_);
    raising->addWidget(new LookHairline(drawn, content));
    minPopularity_ = stepper(QStringLiteral("Min popularity: %1 of 5"), 1, 5, 1, settings.minPopularity,
                             settings_keys::minPopularity);
    raising->addWidget(minPopularity_);

    // Feedback & support
    QVBoxLayout* support = section("Feedback & support");
    auto* feedbackRow = new QHBoxLayout();
    feedback_ = new QPushButton(QStringLiteral("Send Feedback…"), content);
    feedback_->setAutoDefault(false);
    connect(feedback_, &QPushButton::clicked, this, [this] {
        // support_ is a QPointer, so it reads as null both when no model was given and when the
        // model has since been destroyed.
        if (support_) support_->setShowFeedback(true);
        // The sheet shows on the main window: bring the application to the front.
        if (QWidget* main = window()->parentWidget(); main != nullptr) {
            // The settings window's parent may be an inner widget, so its own top-level window is
            // the one raised. Without a parent no window is raised.
            main->window()->raise();
            main->window()->activateWindow();
        }
    });
    feedbackRow->addWidget(feedback_, 0, Qt::AlignVCenter);
    feedbackRow->addStretch(1);
    const QString email = QString::fromStdString(SupportConfig::email());
    supportLink_ = new QLabel(content);
    supportLink_->setObjectName(QStringLiteral("supportEmail"));
    supportLink_->setTextFormat(Qt::RichText);
    // The label is rich text, so the address is escaped before it goes into the markup; arg fills
    // both %1 places with it.
    supportLink_->setText(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(email.toHtmlEscaped()));
    supportLink_->setFont(pixelFont(12));
    supportLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // QLabel does not open links by itself unless told to, so a click or key press on the link
    // ends up here.
    connect(supportLink_, &QLabel::linkActivated, this, [this] {
        // No mail application took the link: say where to write instead of doing nothing.
        if (support_ && support_->emailSupport(std::string())) return;
        // A missing support model ends here as well, so the link gives an answer in that case too.
        openNotice(this, QStringLiteral("Email Support"), QString::fromStdString(SupportMailLink::notOpenedSentence()))
            ->setObjectName(QStringLiteral("mailNotOpened"));
    });
    feedbackRow->addWidget(supportLink_, 0, Qt::AlignVCenter);
    support->addLayout(feedbackRow);
    support->addWidget(new LookHairline(drawn, content));
    crashReports_ = new QCheckBox(QStringLiteral("Send crash reports automatically"), content);
    crashReports_->setFont(pixelFont(13));
    // The box is set before its signal is connected, so showing the fallback of true does not
    // store it as the user's choice.
    crashReports_->setChecked(storedFlag(*defaults_, sendCrashReportsKey, true));
    connect(crashReports_, &QCheckBox::toggled, this, [this](bool on) { defaults_->set(sendCrashReportsKey, on); });
    support->addWidget(crashReports_);
    support->addWidget(
        explanation(QStringLiteral("If ") + QString::fromStdString(appDisplayName()) +
                        QStringLiteral(" quits unexpectedly, a technical report (what the app was doing, plus "
                                       "app and ") +
                        QString::fromStdString(SystemName::currentName()) +
                        QStringLiteral(" version) is sent to us the next time you open it. It "
                                       "contains no keywords, campaign names, bids or keys."),
                    theme, content));
    const double lastSent = storedSeconds(*defaults_, crashLastSentKey);
    // The label is made even without a stored time, empty and hidden, so lastCrashLabel has a
    // widget to return after each build.
    lastCrash_ =
        explanation(lastSent > 0 ? QString::fromStdString(lastCrashSentText(lastSent)) : QString(), theme, content);
    lastCrash_->setObjectName(QStringLiteral("lastCrashSent"));
    lastCrash_->setVisible(lastSent > 0);
    support->addWidget(lastCrash_);

    // Account
    QVBoxLayout* account = section("Account");
    auto* resetRow = new QHBoxLayout();
    reset_ = new QPushButton(QStringLiteral("Reset credentials…"), content);
    reset_->setObjectName(QStringLiteral("resetCredentials"));
    reset_->setAutoDefault(false);
    connect(reset_, &QPushButton::clicked, this, &GeneralSettingsView::confirmReset);
    resetRow->addWidget(reset_);
    resetRow->addStretch(1);
    account->addLayout(resetRow);
    // The error is the model's sentence, shown as plain text.
    resetErrorLabel_ = plainLabel(QString::fromStdString(resetError_.value_or("")), content);
    resetErrorLabel_->setObjectName(QStringLiteral("resetError"));
    resetErrorLabel_->setWordWrap(true);
    resetErrorLabel_->setFont(pixelFont(12));
    setTextColor(resetErrorLabel_, theme.bad.text);
    // Visibility depends on whether an error is held, not on its text. Before any removal, and
    // after one that succeeded, the optional is empty and the label takes no room.
    resetErrorLabel_->setVisible(resetError_.has_value());
    account->addWidget(resetErrorLabel_);
    account->addWidget(
        explanation(QStringLiteral("Removes the saved Apple Ads key from this computer's keyring. You will be "
                                   "asked to connect again."),
                    theme, content));
    // The stretch takes the spare height, which keeps the sections together at the top of a tall
    // window.
    stack->addStretch(1);
    return content;
}

void GeneralSettingsView::followCredentials() {
    // Without a model, or with no credentials stored, there is nothing to remove and the button is
    // disabled.
    if (reset_ != nullptr) reset_->setEnabled(model_ && model_->accounts()->hasCredentials());
}

void GeneralSettingsView::followDefaults(const QString& key) {
    // Another window (the Look menu) may change what this tab shows.
    if (key == QLatin1String(AppLooks::choiceKey) && calm_ != nullptr) {
        const AppLook shown = AppLooks::fromStored(AppLooks::storedChoice(*defaults_));
        // An exclusive group ignores the unchecking of its checked button, so the mark moves
        // through the call that checks the other one. Going from Calm to Bold, this line changes
        // nothing and the next checks Bold, which unchecks Calm.
        calm_->setChecked(shown != AppLook::bold);
        bold_->setChecked(shown == AppLook::bold);
    }
}

void GeneralSettingsView::confirmReset() {
    // The pointer clears itself when the box is deleted, so a second request is ignored for as
    // long as the first box exists, and no flag needs resetting.
    if (confirmation_) return;
    auto* box = new QMessageBox(this);
    // Either action closes it; it goes once closed.
    connect(box, &QDialog::finished, box, &QObject::deleteLater);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(QStringLiteral("Remove the saved credentials?"));
    box->setInformativeText(
        QStringLiteral("The key is deleted from the keyring. Nothing changes in your Apple Ads account."));
    QPushButton* remove = box->addButton(QStringLiteral("Remove credentials"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Return must not delete the key: Cancel is the default, never the destructive button.
    box->setDefaultButton(cancel);
    // Escape and closing the box count as Cancel, so only a press of the remove button reaches
    // removeCredentials.
    box->setEscapeButton(cancel);
    connect(remove, &QPushButton::clicked, this, &GeneralSettingsView::removeCredentials);
    confirmation_ = box;
    // open returns at once instead of running its own event loop; the answer arrives later through
    // the button's signal.
    box->open();
}

void GeneralSettingsView::removeCredentials() {
    if (!model_) return;
    // The result may come after the tab is gone. The callback therefore holds a guarded pointer,
    // which turns null on deletion, and not this.
    QPointer<GeneralSettingsView> self(this);
    model_->accounts()->resetCredentials([self](const std::optional<std::string>& error) {
        if (!self) return;
        // The error is kept before the label is touched, so a later rebuild shows it too. The
        // label is looked up now, not when the removal began, because a rebuild in between
        // replaces it. A success passes no error, which clears and hides an earlier one.
        self->resetError_ = error;
        if (self->resetErrorLabel_ == nullptr) return;
        self->resetErrorLabel_->setText(QString::fromStdString(error.value_or("")));
        self->resetErrorLabel_->setVisible(error.has_value());
    });
}

}  // namespace zentor
