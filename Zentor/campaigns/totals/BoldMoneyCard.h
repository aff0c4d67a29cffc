#pragma once

#include "Zentor/campaigns/totals/BoldCard.h"
#include "ZentorCore/drill/BoldTotals.h"

#include <string>
#include <vector>

namespace zentor {

// The bold look's "Where the money went": the headline numbers of a drill screen over a bar
// that splits the money into coloured parts, with a legend naming each part and its amount.
// While the profit is still loading the bar is an empty track.
class BoldMoneyCard : public BoldCard {
    Q_OBJECT

public:
    static constexpr int barHeight = 14;

    BoldMoneyCard(const LookNumbers& numbers, const LookTheme& theme, const std::string& rangeTitle,
                  QWidget* parent = nullptr);

    // The parts the bar draws, in bar order.
    const std::vector<BoldTotals::Segment>& segments() const { return segments_; }
    const std::vector<BoldTotals::Stat>& stats() const { return stats_; }
    // The headline blocks (named after their tiles), the bar (or the empty track, or null) and
    // the legend (null without one).
    std::vector<QWidget*> statBlocks() const;
    QWidget* bar() const { return bar_; }
    QWidget* legend() const { return legend_; }

    static QColor colorOf(BoldTotals::SegmentColor color, const LookTheme& theme);

private:
    std::vector<BoldTotals::Segment> segments_;
    std::vector<BoldTotals::Stat> stats_;
    QWidget* headline_ = nullptr;
    QWidget* bar_ = nullptr;
    QWidget* legend_ = nullptr;
};

}  // namespace zentor
