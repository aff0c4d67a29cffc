#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include "Zentor/bids/BidRowDisplay.h"
#include "Zentor/bids/BidSheetLook.h"
#include "Zentor/look/LookSheetParts.h"
#include "Zentor/look/LookWidget.h"

#include <optional>

class QToolButton;

namespace zentor {

// The tone a change capsule takes for a direction: good up, warn down, neutral unchanged.
const VerdictTone& directionTone(const LookTheme& theme, BidDirection direction);

// The footer summary as rich text: the first " · " piece semibold, the rest in text2, all at
// 12.5 points; a summary without " · " is only the first piece in semibold.
QString lookSummaryText(const QString& summary, const LookTheme& theme);

// A short note after its symbol in the look's warn tone (orange in the classic look): that a
// keyword was raised lately, or that the sheet is in test mode.
class WarnNote : public LookWidget {
    Q_OBJECT

public:
    // How a note is set: its font, its symbol's size and at most how many lines it takes, the
    // whole text then its tooltip and the symbol at its top; 0 lines: the text wraps freely
    // beside the symbol.
    struct Form {
        double size = 11;
        QFont::Weight weight = QFont::Normal;
        int symbolSize = 11;
        int lines = 0;
    };

    WarnNote(const char* symbol, const QString& text, const Form& form, QWidget* parent = nullptr);
    // That the keyword was raised recently, behind a clock, in at most `lines` lines.
    static WarnNote* recentRaise(const QString& text, int lines, double size, QWidget* parent = nullptr);
    // "Test mode: bids will not really change" behind a test tube.
    static WarnNote* testMode(double size, QFont::Weight weight, QWidget* parent = nullptr);
    static QString testModeText();

    QString text() const;
    QColor color() const;

protected:
    void lookChangedEvent() override;

private:
    const char* symbol_;
    int symbolSize_;
    QLabel* icon_;
    QLabel* label_;
};

// The title, the sentence and, in test mode, the test-mode line at the top of a sheet, spaced
// and set as the sheet's look says.
class BidSheetHeader : public LookWidget {
    Q_OBJECT

public:
    BidSheetHeader(const QString& title, const QString& sentence, bool testMode, const BidSheetLook& look,
                   QWidget* parent = nullptr);
    void setSentence(const QString& sentence);
    void setTestMode(bool testMode);

protected:
    void lookChangedEvent() override;

private:
    QLabel* title_;
    QLabel* sentence_;
    WarnNote* testMode_;
    bool themed_;
};

// A row's change cell. Themed: the change as a tinted capsule ("+$0.25 · +25%"), the skip
// reason wrapping in text2, or "–". Plain: the change ("+$0.25 (+25%)") as text coloured by
// its direction, the skip reason in a smaller font, or "–".
class BidChangeCell : public LookWidget {
    Q_OBJECT

public:
    BidChangeCell(const BidChangeDisplay& change, bool themed, QWidget* parent = nullptr);
    // What the cell shows, and whether as a capsule.
    QString text() const { return text_; }
    bool isPill() const { return pill_; }
    std::optional<BidDirection> direction() const { return direction_; }
    // The text's colour where the platform's colours are used.
    QColor plainColor() const { return plainColor_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void lookChangedEvent() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<BidDirection> direction_;
    bool pill_ = false;
    QColor plainColor_;
    // The text as a label: in the plain form, and for a skip reason in the themed one.
    QLabel* label_ = nullptr;
};

// The limit that held a raise back as a small capsule, nothing at all (taking no space) when
// none did. Themed: the warn tone for the ceiling, neutral per run; plain: orange for the
// ceiling, grey per run.
class CapTag : public LookWidget {
    Q_OBJECT

public:
    CapTag(const QString& text, bool atCeiling, const BidSheetLook& look, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool atCeiling_;
    bool themed_;
    double size_;
};

// "$1.00 → $1.10": the old bid in text2, an arrow, the new bid bold (or "–" in text2).
class LookBidAmounts : public LookWidget {
    Q_OBJECT

public:
    explicit LookBidAmounts(const BidAmountsDisplay& amounts, QWidget* parent = nullptr);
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
