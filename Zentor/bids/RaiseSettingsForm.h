#pragma once

#include <QWidget>

#include "Zentor/bids/BidSheetLook.h"
#include "Zentor/bids/RaisePreview.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace zentor {

class WarnNote;

// The raise policy's controls: the step, the ceiling, the per-run limit, the minimum popularity
// and the skip of keywords raised lately. Each is made once, as a platform control or the
// look's, worded and placed as the look's settings say. Edits are reported through the
// signals; `showState` shows what follows from them.
class RaiseSettingsForm : public QWidget {
    Q_OBJECT

public:
    // The width of the settings when they have a pane of their own.
    static constexpr int paneWidth = 250;

    RaiseSettingsForm(const RaiseSettings& settings, const QString& currency, const BidSheetLook& look,
                      QWidget* parent = nullptr);

    // The ceiling flagged while it does not read as a number, the step's figure and bounds,
    // what the skip found and, in a pane of their own, the sentence and the test-mode line.
    void showState(const RaisePreview& preview, const RaiseSettings& settings, const QString& sentence, bool testMode);

    QLineEdit* ceilingField() const { return ceiling_; }
    QLabel* ceilingTitle() const { return ceilingTitle_; }
    // The step's round buttons, where the look has them.
    QAbstractButton* minusButton() const { return minus_; }
    QAbstractButton* plusButton() const { return plus_; }

signals:
    void stepChanged(double value);
    void ceilingChanged(const QString& text);
    void increaseChanged(double value);
    void popularityChanged(std::int64_t value);
    void skipChanged(bool on);

private:
    // One setting as placed: its words, its control and where its title and caption go.
    struct Cell {
        QString title;
        QString caption;
        QWidget* control = nullptr;
        QLabel** titleOut = nullptr;
        QLabel** captionOut = nullptr;
        QString tip;
    };

    // The controls, as platform controls or the look's; each reports its edits.
    QWidget* numberControl(const QString& name, double value, double minimum, double maximum, double step,
                           const RaiseSettingsLook::Words& words, int width, std::function<void(double)> changed);
    QWidget* stepButtons();
    QWidget* ceilingControl(const std::string& text, const QString& currency);
    QWidget* popularityControl(std::int64_t value);
    QWidget* skipControl(bool on);

    // The frames the cells go into, one per look's settings frame.
    QWidget* groupBoxes();
    QWidget* card();
    QWidget* pane();
    // A cell with its title over its caption beside the control.
    QWidget* besideCell(const Cell& cell, QWidget* parent);

    BidSheetLook look_;
    LookTheme theme_;
    // The step as last shown, which the round buttons move from.
    double step_;
    // In the order of `RaiseSetting`.
    std::vector<Cell> cells_;
    QCheckBox* skip_ = nullptr;
    QLineEdit* ceiling_ = nullptr;
    QLabel* ceilingTitle_ = nullptr;
    QLabel* ceilingCaption_ = nullptr;
    QLabel* skipDetail_ = nullptr;
    QLabel* stepValue_ = nullptr;
    QAbstractButton* minus_ = nullptr;
    QAbstractButton* plus_ = nullptr;
    QLabel* sentence_ = nullptr;
    WarnNote* testMode_ = nullptr;
};

}  // namespace zentor
