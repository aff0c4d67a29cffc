#pragma once

#include <QDialog>
#include <QPointer>

#include "Zentor/look/AppLook.h"
#include "Zentor/look/widgets/LineLimitedLabel.h"
#include "Zentor/onboarding/model/OnboardingModel.h"

class QButtonGroup;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

class QToolButton;
class QWidget;

namespace zentor {

class AppAccounts;

// The sheet where the user connects the Apple Ads account: import or make a key, enter the
// three ids, test the connection and save. Window-modal, opened with open(). While the root
// model holds no credentials it cannot be dismissed: Escape and closing the window are ignored.
class OnboardingView : public QDialog {
    Q_OBJECT

public:
    // The address the "Open Apple Ads" buttons open.
    static constexpr const char* appleAdsConsoleURL = "https://app.searchads.apple.com/cm/app";

    OnboardingView(AppAccounts* accounts, AppLook look, QWidget* parent = nullptr,
                   std::filesystem::path configDirectory = {});

    OnboardingModel* state() const { return state_; }

    QLineEdit* clientIdField() const { return clientId_; }
    QLineEdit* teamIdField() const { return teamId_; }
    QLineEdit* keyIdField() const { return keyId_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    LineLimitedLabel* testStatusLabel() const { return testText_; }
    LineLimitedLabel* keyStatusLabel() const { return keyStatus_; }
    QLabel* publicKeyBox() const { return publicKey_; }
    QScrollArea* scrollArea() const { return scroll_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* buildFooter();
    QWidget* buildImportCard();
    QWidget* buildCreateCard();
    QWidget* buildKeyDetails();
    void chooseKeyFile();
    void refresh();
    bool dismissable() const;
    void fitContent();
    void focusFirstEmptyField();

    QPointer<AppAccounts> accounts_;
    AppLook look_;
    // The look the sheet is drawn in: bold, or calm for the others.
    AppLook drawnLook_;
    LookTheme theme_;
    OnboardingModel* state_ = nullptr;

    QWidget* content_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QFrame* devImport_ = nullptr;
    QPushButton* importMode_ = nullptr;
    QPushButton* createMode_ = nullptr;
    QWidget* importCard_ = nullptr;
    QWidget* createCard_ = nullptr;
    QWidget* publicKeyBlock_ = nullptr;
    QLabel* publicKey_ = nullptr;
    QLineEdit* clientId_ = nullptr;
    QLineEdit* teamId_ = nullptr;
    QLineEdit* keyId_ = nullptr;
    QWidget* importKeyRow_ = nullptr;
    LineLimitedLabel* keyStatus_ = nullptr;
    QLabel* createKeyText_ = nullptr;
    QPushButton* test_ = nullptr;
    QLabel* testIcon_ = nullptr;
    LineLimitedLabel* testText_ = nullptr;
    QWidget* testRunning_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
    QPointer<QFileDialog> filePanel_;
};

}  // namespace zentor
