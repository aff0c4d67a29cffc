#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"

#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zentor {

// The note under the campaign list once RevenueCat's numbers are in: the model's note about
// them, and the reminder when RevenueCat saw no Apple Ads installs in the period, with the
// way to the attribution guide. Empty when it has neither.
class RevenueCatNote : public LookWidget {
    Q_OBJECT

public:
    static constexpr const char* noAppleAdsText =
        "RevenueCat shows no Apple Ads installs for this app in this period. Just set up the integration? "
        "Allow up to 7 days.";

    explicit RevenueCatNote(QWidget* parent = nullptr);

    // `note` as shown (already masked); `noAppleAdsData` shows the reminder.
    void setContent(const std::optional<QString>& note, bool noAppleAdsData);
    bool isEmpty() const;

    QLabel* noteLabel() const { return note_; }
    QWidget* reminder() const { return reminder_; }
    QToolButton* guideButton() const { return guide_; }

signals:
    void guideRequested();

protected:
    void lookChangedEvent() override;

private:
    QVBoxLayout* column_ = nullptr;
    QLabel* note_ = nullptr;
    QWidget* reminder_ = nullptr;
    QLabel* reminderText_ = nullptr;
    QToolButton* guide_ = nullptr;
};

}  // namespace zentor
