#pragma once

#include <QString>

#include "Zentor/look/LookSheetParts.h"
#include "Zentor/look/LookWidget.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidCap.h"
#include "ZentorCore/bids/BidHistory.h"

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zentor {

// Which way a bid moves (raised, lowered or same), judged on the amounts' decimal values (a
// text that does not read counts as 0).
BidDirection changeDirection(const Money& oldBid, const Money& newBid);
// The tone a change pill takes for a direction: good up, warn down, neutral unchanged.
const VerdictTone& directionTone(const LookTheme& theme, BidDirection direction);

// The footer summary as rich text: the first " · " piece semibold, the rest in text2, all at
// 12.5 points; a summary without " · " is only the first piece in semibold.
QString lookSummaryText(const QString& summary, const LookTheme& theme);

// "Test mode: bids will not really change" with its test-tube symbol, in the warn tone.
class LookTestModeLabel : public LookWidget {
    Q_OBJECT

public:
    explicit LookTestModeLabel(double size = 12.5, QWidget* parent = nullptr);
    static QString text();

protected:
    void lookChangedEvent() override;

private:
    QLabel* icon_;
    QLabel* label_;
    double size_;
};

// The title, the sentence and, in test mode, the test-mode label at the top of a sheet.
class LookBidHeader : public LookWidget {
    Q_OBJECT

public:
    LookBidHeader(const QString& title, const QString& sentence, bool testMode, QWidget* parent = nullptr);
    void setSentence(const QString& sentence);
    void setTestMode(bool testMode);

protected:
    void lookChangedEvent() override;

private:
    QLabel* title_;
    QLabel* sentence_;
    LookTestModeLabel* testMode_;
};

// A bid change as a tinted capsule ("+$0.25 · +25%"), the skip text instead, or "–".
class LookChangePill : public LookWidget {
    Q_OBJECT

public:
    LookChangePill(std::optional<Money> oldBid, std::optional<Money> newBid, std::optional<std::string> skip,
                   QWidget* parent = nullptr);
    // What the pill shows, and whether as a capsule.
    QString text() const { return text_; }
    bool isPill() const { return direction_.has_value(); }
    std::optional<BidDirection> direction() const { return direction_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void lookChangedEvent() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<BidDirection> direction_;
    QLabel* skipLabel_ = nullptr;
};

// The limit that held a raise back, as a small capsule; nothing at all when none did.
class LookCapTag : public LookWidget {
    Q_OBJECT

public:
    LookCapTag(const BidCap& cap, const std::string& currency, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    BidCap::Kind kind_;
};

// "$1.00 → $1.10": the old bid in text2, an arrow, the new bid bold (or "–" in text2).
class LookBidAmounts : public LookWidget {
    Q_OBJECT

public:
    LookBidAmounts(const std::optional<Money>& oldBid, const std::optional<Money>& newBid, QWidget* parent = nullptr);
    QLabel* oldLabel() const { return old_; }
    QLabel* newLabel() const { return new_; }

protected:
    void lookChangedEvent() override;

private:
    QLabel* old_;
    QLabel* arrow_;
    QLabel* new_;
    bool hasNew_;
};

// A value shown in a framed box with a stepper beside it. The caller formats the text and
// keeps it current; the stepper moves the value within the range by the step.
class LookStepperField : public LookWidget {
    Q_OBJECT

public:
    LookStepperField(const QString& text, double value, double minimum, double maximum, double step, int minWidth,
                     QWidget* parent = nullptr);
    double value() const { return value_; }
    void setValue(double value);
    void setText(const QString& text);
    QString text() const;
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void valueChanged(double value);

protected:
    void lookChangedEvent() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateButtons();

    QLabel* label_;
    QToolButton* up_;
    QToolButton* down_;
    double value_;
    double minimum_;
    double maximum_;
    double step_;
};

}  // namespace zentor
