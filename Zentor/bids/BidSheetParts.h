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

// A short note after its symbol in the look's warn tone (orange in the classic look): that the
// sheet is in test mode.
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
