#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "Zentor/look/AppLook.h"

#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace zentor {

class SupportModel;

class AppModel;
class ObservableDefaults;
class SettingsStepper;

// The settings window's General tab: the look, the ranking rules and bid-raise steppers,
// feedback and crash reports, and the removal of the stored credentials. Every change is
// written to the defaults at once; a stored value outside a stepper's range is shown as it
// is and only a user's step writes.
class GeneralSettingsView : public QWidget {
    Q_OBJECT

public:
    // `support` null: "Send Feedback…" does nothing.
    GeneralSettingsView(AppModel* model, std::shared_ptr<ObservableDefaults> defaults, AppLook look,
                        SupportModel* support, QWidget* parent = nullptr);

    // "Last crash report sent 3 Mar": the day and abbreviated month in the user's locale.
    static std::string lastCrashSentText(double secondsSince1970);

    // Draws the tab anew in another look; the removal's error stays.
    void setLook(AppLook look);
    AppLook look() const { return look_; }

    QPushButton* calmButton() const { return calm_; }
    QPushButton* boldButton() const { return bold_; }
    SettingsStepper* targetRankStepper() const { return targetRank_; }
    SettingsStepper* lowShareStepper() const { return lowShare_; }
    SettingsStepper* stepStepper() const { return step_; }
    SettingsStepper* maxIncreaseStepper() const { return maxIncrease_; }
    SettingsStepper* minPopularityStepper() const { return minPopularity_; }
    QCheckBox* crashReportsToggle() const { return crashReports_; }
    QLabel* lastCrashLabel() const { return lastCrash_; }
    QPushButton* feedbackButton() const { return feedback_; }
    QLabel* supportLink() const { return supportLink_; }
    QPushButton* resetButton() const { return reset_; }
    QLabel* resetErrorLabel() const { return resetErrorLabel_; }
    QDialog* resetConfirmation() const { return confirmation_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    void build();
    QWidget* buildContent(const LookTheme& theme);
    void confirmReset();
    void removeCredentials();
    void followCredentials();
    void followDefaults(const QString& key);

    QPointer<AppModel> model_;
    std::shared_ptr<ObservableDefaults> defaults_;
    AppLook look_;
    std::optional<std::string> resetError_;

    QScrollArea* scroll_ = nullptr;
    QPushButton* calm_ = nullptr;
    QPushButton* bold_ = nullptr;
    SettingsStepper* targetRank_ = nullptr;
    SettingsStepper* lowShare_ = nullptr;
    SettingsStepper* step_ = nullptr;
    SettingsStepper* maxIncrease_ = nullptr;
    SettingsStepper* minPopularity_ = nullptr;
    QCheckBox* crashReports_ = nullptr;
    QLabel* lastCrash_ = nullptr;
    QPushButton* feedback_ = nullptr;
    QLabel* supportLink_ = nullptr;
    QPointer<SupportModel> support_;
    QPushButton* reset_ = nullptr;
    QLabel* resetErrorLabel_ = nullptr;
    QPointer<QDialog> confirmation_;
};

}  // namespace zentor
