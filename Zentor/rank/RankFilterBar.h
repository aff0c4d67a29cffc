#pragma once

#include <QFrame>
#include <QPointer>

#include "Zentor/look/LookWidget.h"
#include "Zentor/session/KeywordScreenParts.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace zentor {

class SplitRowLayout;

// The row of controls at the top of the Rank view: what the rank check loads (period, range,
// slot, paused campaigns), the country, the search note or "Show all", the meaning of the
// verdicts, the Sort menu of the bold look and Raise Behind of the calm look. It keeps nothing
// of its own but whether the explanation is open: every control reads or writes the session.
//
// The row comes in two variants: with the report's date range when it fits the width, and
// without it otherwise. Where even that does not fit, the notes and buttons that keep to the
// right go onto a line of their own, so that every picker still shows its whole choice.
class RankFilterBar : public LookWidget {
    Q_OBJECT

public:
    RankFilterBar(const KeywordScreenParts& session, QWidget* parent = nullptr);

    QComboBox* periodPicker() const { return period_; }
    QComboBox* rangePicker() const { return range_; }
    QComboBox* slotPicker() const { return slot_; }
    QComboBox* countryPicker() const { return country_; }
    QToolButton* pausedToggle() const { return paused_; }
    QToolButton* sortButton() const { return sort_; }
    QToolButton* searchNote() const { return searchNote_; }
    QToolButton* showAllButton() const { return showAll_; }
    QToolButton* infoButton() const { return info_; }
    QLabel* rangeText() const { return rangeText_; }
    QPushButton* raiseBehindButton() const { return raiseBehind_; }

    // True while the explanation of the verdicts is open.
    bool showsInfo() const;
    QFrame* infoPopover() const;
    // The variant with the date range is shown.
    bool showsRange() const;
    // The width the row needs on one line, with or without the date range.
    int idealWidth(bool withRange) const;

    QSize minimumSizeHint() const override;

protected:
    void lookChangedEvent() override;
    void resizeEvent(QResizeEvent* event) override;
    // The window's look is final once the bar is shown inside it.
    void showEvent(QShowEvent* event) override;

private:
    void followParameters();
    void followCountries();
    void followFilter();
    void followSort();
    void followCounts();
    void followResult();
    void chooseVariant();
    void restyle();
    void toggleInfo();

    KeywordScreenParts session_;
    SplitRowLayout* row_ = nullptr;
    QComboBox* period_ = nullptr;
    QComboBox* range_ = nullptr;
    QComboBox* slot_ = nullptr;
    QComboBox* country_ = nullptr;
    QToolButton* paused_ = nullptr;
    QToolButton* sort_ = nullptr;
    QToolButton* searchNote_ = nullptr;
    QToolButton* showAll_ = nullptr;
    QToolButton* info_ = nullptr;
    QLabel* rangeText_ = nullptr;
    QPushButton* raiseBehind_ = nullptr;
    QPointer<QFrame> popover_;
    bool following_ = false;
};

}  // namespace zentor
