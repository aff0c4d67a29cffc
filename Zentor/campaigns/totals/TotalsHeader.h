#pragma once

#include <QWidget>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/drill/ClassicTotalsLayout.h"

class QPushButton;

namespace zentor {

// The totals of a drill screen as key-figure tiles. The classic look draws the money and
// funnel groups here, folding the funnel behind a button below `narrowBelow`; the calm and
// bold looks hand the same input to their own totals view.
class TotalsHeader : public LookWidget {
    Q_OBJECT

public:
    static constexpr const char* funnelHelp = "Impressions, taps, installs, CPI and the rest of the funnel";

    explicit TotalsHeader(double narrowBelow = 700, QWidget* parent = nullptr);

    // The room a header standing alone keeps around its tiles or cards in a look, so that they
    // line up with the bars and the table below.
    static QMargins padding(AppLook look);
    // Whether the header keeps that room itself; off where the header sits inside a padded
    // stack of its own (the screen header).
    void setPadded(bool padded);

    void setInput(const TotalsViewInput& input);
    const TotalsViewInput& input() const { return input_; }

    // The classic layout's measured width, inside the padding: 900 until the first layout pass.
    double measuredWidth() const { return width_; }
    bool isNarrow() const { return ClassicTotalsLayout::isNarrow(width_, narrowBelow_); }
    bool isFunnelOpen() const { return funnelOpen_; }
    void toggleFunnel();
    // What the classic layout shows now.
    ClassicTotalsLayout classicLayout() const;

    // Takes a measured width as a layout pass does (resizing calls it).
    void measure(double width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void lookChangedEvent() override;

private:
    void rebuild();
    void applyPadding();
    QWidget* makeClassic();
    // The calm and bold looks' totals view (LookTotalsView) made from `input_`.
    QWidget* makeLookTotals();

    double narrowBelow_;
    TotalsViewInput input_;
    double width_ = 900;
    bool funnelOpen_ = false;
    bool padded_ = false;
    QWidget* content_ = nullptr;
    bool built_ = false;
};

}  // namespace zentor
