#pragma once

#include <QAbstractButton>

#include "Zentor/look/AppLook.h"
#include "Zentor/session/DetailMode.h"

#include <string>

namespace zentor {

// A mode button of the bold app header: the mode's symbol and title on a capsule, white on
// the accent while its mode is shown, in the secondary text colour on nothing otherwise.
class RankModeButton : public QAbstractButton {
    Q_OBJECT

public:
    RankModeButton(DetailMode mode, std::string symbol, QWidget* parent = nullptr);

    DetailMode mode() const { return mode_; }
    const std::string& symbol() const { return symbol_; }
    void setState(bool selected, const LookTheme& theme);
    bool isSelectedMode() const { return selected_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DetailMode mode_;
    std::string symbol_;
    bool selected_ = false;
    LookTheme theme_;
};

}  // namespace zentor
