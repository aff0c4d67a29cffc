#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"

#include <cstdint>
#include <string>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;

namespace zentor {

// The bold look's left card: how many keywords are behind another app, in the bad tone (the
// good one with none), and the button that opens the raise preview for all of them.
class BoldBehindCard : public QWidget {
    Q_OBJECT

public:
    explicit BoldBehindCard(QWidget* parent = nullptr);

    void setState(std::int64_t behind, const LookTheme& theme);

    // The symbol of the icon tile: "checkmark" or "arrow.down".
    const std::string& symbol() const { return symbol_; }
    const VerdictTone& tone() const { return tone_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* sentenceLabel() const { return sentence_; }
    QPushButton* raiseButton() const { return raise_; }
    // The button stands beside the texts; on a narrow card it goes under them.
    bool raiseIsBeside() const;

signals:
    void raiseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The least width the texts keep with the button beside them.
    static constexpr int narrowestBesideTexts = 220;

    void arrange();

    LookTheme theme_;
    VerdictTone tone_;
    std::string symbol_;
    QWidget* tile_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* sentence_ = nullptr;
    QPushButton* raise_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QVBoxLayout* texts_ = nullptr;
    QSpacerItem* besideGap_ = nullptr;
    QSpacerItem* underGap_ = nullptr;
};

}  // namespace zentor
