#pragma once

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/drill/ClassicTotalsLayout.h"
#include "ZentorCore/drill/DrillTree.h"

#include <string>

class QLabel;
class QVBoxLayout;

namespace zentor {

// The totals of a drill screen in the calm and bold looks: the calm money strip over its
// funnel flow, or the bold money and funnel cards, side by side from 900 points of width (the
// money card taking 1.25 shares to the funnel's 1) and one above the other below that; then,
// for filtered rows, a caption saying so. The cards are made anew whenever the numbers, the
// look or the colour scheme change. A window too low for the full bold cards and enough rows
// below them gets them compact: one line each (setCompact, decided by the screen).
class LookTotalsView : public LookWidget {
    Q_OBJECT

public:
    // The same inputs as the classic totals header's.
    using Inputs = TotalsViewInput;

    static constexpr int spacing = 12;
    static constexpr int sideBySideWidth = 900;
    static constexpr int initialWidth = 1000;

    explicit LookTotalsView(Inputs inputs, QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }

    // The width last measured (1000 before the first).
    int measuredWidth() const { return width_; }
    bool sideBySide() const { return width_ >= sideBySideWidth; }
    // The cards shown, top to bottom or left to right, and the caption (null without one).
    QWidget* firstCard() const { return first_; }
    QWidget* secondCard() const { return second_; }
    QLabel* caption() const { return caption_; }

    // The bold cards in one line each instead of in full; nothing changes in the other looks.
    void setCompact(bool compact);
    bool compact() const { return compact_; }
    // The compact cards while they show, else null.
    QWidget* compactCards() const { return compact_ ? compactPair_ : nullptr; }
    // How high the view is with the full bold cards at `width`, also while it shows them compact.
    int fullHeight(int width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void lookChangedEvent() override;

private:
    void rebuild();
    void arrangeBoldCards();
    void showCompactOrFull();

    Inputs inputs_;
    int width_ = initialWidth;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QWidget* pair_ = nullptr;  // the bold cards' holder
    QWidget* first_ = nullptr;
    QWidget* second_ = nullptr;
    QWidget* compactPair_ = nullptr;  // the bold cards in one line each
    bool compact_ = false;
    QLabel* caption_ = nullptr;
    std::optional<LookTheme> builtFor_;
    AppLook builtLook_ = AppLook::classic;
};

}  // namespace zentor
