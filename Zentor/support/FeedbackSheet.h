#pragma once

#include <QDialog>

#include "Zentor/look/AppLook.h"
#include "Zentor/support/model/SupportModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zentor {

class BusySpinner;
class UserDefaults;

// What the feedback sheet reaches outside itself; the main window passes live() values.
struct FeedbackSheetDependencies {
    // Starts sending one message with its reply address and returns at once; `done` follows on
    // the main thread with nothing when the message was taken, else the sentence saying why not.
    std::function<void(const std::string& message, const std::string& email, SupportModel::FeedbackCompletion done)>
        send;
    // Opens a mail message to support with the given body; false when no mail application
    // took it.
    std::function<bool(const std::string& body)> emailSupport;
    // "zentorFeedbackEmail" lives here.
    std::shared_ptr<UserDefaults> defaults;

    // Sends and mails through `support`; no defaults.
    static FeedbackSheetDependencies through(SupportModel& support);
    // Through the application's support model (null: sends nothing), with the standard user
    // defaults.
    static FeedbackSheetDependencies live(SupportModel* model);
};

// Lets the user write to the maker's support service with a reply address. Window-modal:
// "Send" on Ctrl+Return, "Cancel" on Escape, "Done" on Return once sent. The message is cut to
// 4,000 characters (grapheme clusters) as it is typed or pasted. The sender works off the main
// thread; its outcome is shown only while the sheet is there.
class FeedbackSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* emailKey = "zentorFeedbackEmail";
    static constexpr int limit = 4000;

    struct SendState {
        enum class Kind { editing, sending, sent, failed };
        Kind kind = Kind::editing;
        std::string text;  // why, for `failed`

        friend bool operator==(const SendState&, const SendState&) = default;
    };

    FeedbackSheet(FeedbackSheetDependencies dependencies, AppLook look, QWidget* parent = nullptr);
    ~FeedbackSheet() override;

    const SendState& state() const { return state_; }

    QPlainTextEdit* messageEditor() const { return message_; }
    QLineEdit* emailField() const { return email_; }
    QLabel* counterLabel() const { return counter_; }
    QLabel* hintLabel() const { return hint_; }
    QLabel* failureLabel() const { return failure_; }
    QLabel* thanksLabel() const { return thanks_; }
    QPushButton* sendButton() const { return send_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* doneButton() const { return done_; }
    QPushButton* emailInsteadButton() const { return emailInstead_; }
    BusySpinner* spinner() const { return spinner_; }
    QColor counterColor() const;

    void send();
    void sendByEmail();

private:
    void messageChanged();
    void setState(SendState state);
    void refresh();

    FeedbackSheetDependencies deps_;
    LookTheme theme_;
    SendState state_;
    // "Send by Email Instead" found no mail application; cleared by the next send.
    bool mailNotOpened_ = false;
    bool cutting_ = false;

    QWidget* form_ = nullptr;
    QWidget* sentPanel_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
    QLabel* counter_ = nullptr;
    QLineEdit* email_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* failure_ = nullptr;
    QLabel* thanks_ = nullptr;
    QPushButton* emailInstead_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* done_ = nullptr;
};

}  // namespace zentor
