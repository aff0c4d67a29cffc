#include "Zentor/support/FeedbackSheet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/look/CalmStyles.h"
#include "Zentor/look/ViewParts.h"
#include "Zentor/look/widgets/BusySpinner.h"
#include "Zentor/support/model/SupportMailLink.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/support/SupportConfig.h"
#include "ZentorCore/support/SystemName.h"

#include <nlohmann/json.hpp>

namespace zentor {

namespace {

QLabel* feedbackCaption(const QString& text, const QColor& color, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setFont(pixelFont(10));
    label->setWordWrap(true);
    setTextColor(label, color);
    return label;
}

bool hasVisibleText(const std::string& text) { return !trimmedSpaceAndLineBreaks(text).empty(); }

}  // namespace

FeedbackSheetDependencies FeedbackSheetDependencies::through(SupportModel& support) {
    FeedbackSheetDependencies deps;
    QPointer<SupportModel> model(&support);
    deps.send = [model](const std::string& message, const std::string& email, SupportModel::FeedbackCompletion done) {
        if (model) model->sendFeedback(message, email, std::move(done));
    };
    deps.emailSupport = [model](const std::string& body) { return model && model->emailSupport(body); };
    return deps;
}

FeedbackSheetDependencies FeedbackSheetDependencies::live(SupportModel* model) {
    FeedbackSheetDependencies deps = model != nullptr ? through(*model) : FeedbackSheetDependencies{};
    deps.defaults = ObservableDefaults::standard();
    return deps;
}

FeedbackSheet::FeedbackSheet(FeedbackSheetDependencies dependencies, AppLook look, QWidget* parent)
    : QDialog(parent), deps_(std::move(dependencies)) {
    // The bold palette in the bold look, the calm one otherwise (the classic look included).
    const AppLook palette = look == AppLook::bold ? AppLook::bold : AppLook::calm;
    theme_ = AppLooks::theme(palette, colorSchemeOf(this->palette()));

    setObjectName(QStringLiteral("feedbackSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(460);
    CalmChrome::apply(this, theme_, palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    QLabel* title = plainLabel(QStringLiteral("Send Feedback"), this);
    setWindowTitle(title->text());
    title->setObjectName(QStringLiteral("feedbackTitle"));
    title->setFont(pixelFont(15, QFont::DemiBold));
    column->addWidget(title);

    // After a send: the thanks and "Done" only.
    sentPanel_ = new QWidget(this);
    auto* sentColumn = new QVBoxLayout(sentPanel_);
    sentColumn->setContentsMargins(0, 0, 0, 0);
    thanks_ = plainLabel(QStringLiteral("Thanks, your message was sent."), sentPanel_);
    thanks_->setObjectName(QStringLiteral("feedbackThanks"));
    thanks_->setAlignment(Qt::AlignCenter);
    thanks_->setMinimumHeight(120);
    sentColumn->addWidget(thanks_);
    auto* sentButtons = new QHBoxLayout();
    sentButtons->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Done"), sentPanel_);
    done_->setObjectName(QStringLiteral("feedbackDone"));
    connect(done_, &QPushButton::clicked, this, &QDialog::accept);
    sentButtons->addWidget(done_);
    sentColumn->addLayout(sentButtons);
    column->addWidget(sentPanel_);

    form_ = new QWidget(this);
    auto* formColumn = new QVBoxLayout(form_);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(12);

    auto* area = new QFrame(form_);
    area->setObjectName(QStringLiteral("feedbackMessageArea"));
    area->setFixedHeight(150);
    area->setStyleSheet(QStringLiteral("#feedbackMessageArea { background: palette(base); border: 1px solid %1;"
                                       " border-radius: 7px; }")
                            .arg(theme_.cardBorder.name(QColor::HexArgb)));
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(4, 4, 4, 4);
    message_ = new QPlainTextEdit(area);
    message_->setObjectName(QStringLiteral("feedbackMessage"));
    message_->setFont(pixelFont(13));
    message_->setFrameShape(QFrame::NoFrame);
    message_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    message_->setPlaceholderText(QStringLiteral("What should we improve, or what went wrong?"));
    // Tab moves on to the address and the buttons; a message has no use for tab stops.
    message_->setTabChangesFocus(true);
    areaLayout->addWidget(message_);
    formColumn->addWidget(area);

    counter_ = feedbackCaption(QString(), theme_.text2, form_);
    counter_->setObjectName(QStringLiteral("feedbackCounter"));
    counter_->setWordWrap(false);
    // Qt 6.4 cannot ask for tabular figures; the fixed font keeps the digits' widths equal.
    QFont digits = counter_->font();
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QStringLiteral("monospace"));
    counter_->setFont(digits);
    formColumn->addWidget(counter_);

    email_ = new QLineEdit(form_);
    email_->setObjectName(QStringLiteral("feedbackEmail"));
    email_->setPlaceholderText(QStringLiteral("Your e-mail (so we can reply)"));
    CalmInputStyle::apply(email_, theme_, palette);
    formColumn->addWidget(email_);

    hint_ = feedbackCaption(QStringLiteral("This does not look like an e-mail address yet."), theme_.text2, form_);
    hint_->setObjectName(QStringLiteral("feedbackHint"));
    formColumn->addWidget(hint_);

    QLabel* privacy = feedbackCaption(QStringLiteral("Sent with your message: app version, ") +
                                          QString::fromStdString(SystemName::currentName()) +
                                          QStringLiteral(" version and an anonymous install number. No keywords, "
                                                         "campaigns, bids or keys."),
                                      this->palette().color(QPalette::PlaceholderText), form_);
    privacy->setObjectName(QStringLiteral("feedbackPrivacy"));
    formColumn->addWidget(privacy);

    failure_ = feedbackCaption(QString(), theme_.bad.text, form_);
    failure_->setObjectName(QStringLiteral("feedbackFailure"));
    formColumn->addWidget(failure_);

    auto* buttons = new QHBoxLayout();
    emailInstead_ = new QPushButton(QStringLiteral("Send by Email Instead"), form_);
    emailInstead_->setObjectName(QStringLiteral("feedbackEmailInstead"));
    emailInstead_->setAutoDefault(false);
    connect(emailInstead_, &QPushButton::clicked, this, &FeedbackSheet::sendByEmail);
    buttons->addWidget(emailInstead_);
    spinner_ = new BusySpinner(form_);
    spinner_->setObjectName(QStringLiteral("feedbackSpinner"));
    buttons->addWidget(spinner_);
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), form_);
    cancel_->setObjectName(QStringLiteral("feedbackCancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel_);
    send_ = new QPushButton(QStringLiteral("Send"), form_);
    send_->setObjectName(QStringLiteral("feedbackSend"));
    send_->setAutoDefault(false);
    send_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(send_, &QPushButton::clicked, this, &FeedbackSheet::send);
    buttons->addWidget(send_);
    formColumn->addLayout(buttons);
    column->addWidget(form_);

    // The reply address of the last message sent, when it is still usable.
    if (deps_.defaults) {
        if (const auto stored = deps_.defaults->value(emailKey); stored && stored->is_string()) {
            if (const auto address = SupportConfig::normalizedReplyEmail(stored->get<std::string>()))
                email_->setText(QString::fromStdString(*address));
        }
    }

    connect(message_, &QPlainTextEdit::textChanged, this, &FeedbackSheet::messageChanged);
    connect(email_, &QLineEdit::textChanged, this, &FeedbackSheet::refresh);
    refresh();
    message_->setFocus();
}

FeedbackSheet::~FeedbackSheet() = default;

QColor FeedbackSheet::counterColor() const { return counter_->palette().color(QPalette::WindowText); }

void FeedbackSheet::messageChanged() {
    if (cutting_) return;
    const std::string text = message_->toPlainText().toStdString();
    if (graphemeCount(text) > static_cast<std::size_t>(limit)) {
        // A paste past the limit keeps its beginning.
        cutting_ = true;
        message_->setPlainText(QString::fromStdString(graphemePrefix(text, limit)));
        message_->moveCursor(QTextCursor::End);
        cutting_ = false;
    }
    refresh();
}

void FeedbackSheet::setState(SendState state) {
    if (state == state_) return;
    state_ = std::move(state);
    refresh();
}

void FeedbackSheet::refresh() {
    using Kind = SendState::Kind;
    const bool sent = state_.kind == Kind::sent;
    const bool sending = state_.kind == Kind::sending;
    const bool failed = state_.kind == Kind::failed;
    form_->setVisible(!sent);
    sentPanel_->setVisible(sent);
    done_->setDefault(sent);
    done_->setAutoDefault(sent);
    if (sent) {
        done_->setFocus();
        // The form's room goes with it; left there, the title would stretch over it.
        adjustSize();
    }

    const std::string message = message_->toPlainText().toStdString();
    const std::size_t count = graphemeCount(message);
    const bool showCounter = count > static_cast<std::size_t>(limit - 300);
    counter_->setVisible(showCounter);
    if (showCounter) {
        counter_->setText(
            QString::fromStdString(formatInt(static_cast<std::int64_t>(count)) + " / " + formatInt(limit)));
        setTextColor(counter_, count >= static_cast<std::size_t>(limit) ? theme_.bad.text : theme_.text2);
    }

    const std::string email = email_->text().toStdString();
    const bool usable = SupportConfig::normalizedReplyEmail(email).has_value();
    hint_->setVisible(!usable && !trimmedSpaceAndLineBreaks(email).empty());

    failure_->setVisible(failed);
    if (failed) {
        failure_->setText(QString::fromStdString(mailNotOpened_ ? SupportMailLink::notOpenedSentence() +
                                                                      " Your message is still here."
                                                                : "Could not send: " + state_.text));
    }
    emailInstead_->setVisible(failed);
    spinner_->setVisible(sending);
    message_->setEnabled(!sending);
    email_->setEnabled(!sending);
    send_->setEnabled(hasVisibleText(message) && usable && !sending);
}

void FeedbackSheet::send() {
    const auto address = SupportConfig::normalizedReplyEmail(email_->text().toStdString());
    const std::string message = message_->toPlainText().toStdString();
    if (!address || !hasVisibleText(message) || state_.kind == SendState::Kind::sending || !deps_.send) return;
    mailNotOpened_ = false;
    setState({SendState::Kind::sending, {}});
    // Remembered before the outcome is known, so the next sheet fills it in either way.
    if (deps_.defaults) deps_.defaults->set(emailKey, *address);

    QPointer<FeedbackSheet> self(this);
    deps_.send(message, *address, [self](const std::optional<std::string>& failure) {
        // A sheet that was closed shows nothing of the outcome.
        if (self.isNull()) return;
        self->setState(failure ? SendState{SendState::Kind::failed, *failure} : SendState{SendState::Kind::sent, {}});
    });
}

void FeedbackSheet::sendByEmail() {
    std::string body = message_->toPlainText().toStdString();
    if (const auto address = SupportConfig::normalizedReplyEmail(email_->text().toStdString()))
        body += "\n\nReply to: " + *address;
    // Without a mail application the sheet stays, with the message, and says where to write.
    if (!deps_.emailSupport || !deps_.emailSupport(body)) {
        mailNotOpened_ = true;
        refresh();
        return;
    }
    accept();
}

}  // namespace zentor
