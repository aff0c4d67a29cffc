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

    void setInput(const TotalsViewInput& input);
    const TotalsViewInput& input() const { return input_; }

    // The classic layout's measured width: 900 until the first layout pass.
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
    QWidget* makeClassic();
    // The calm and bold looks' totals view (LookTotalsView) made from `input_`.
    QWidget* makeLookTotals();

    double narrowBelow_;
    TotalsViewInput input_;
    double width_ = 900;
    bool funnelOpen_ = false;
    QWidget* content_ = nullptr;
    bool built_ = false;
};

}  // namespace zentor
