#pragma once

#include "Zentor/campaigns/totals/BoldCard.h"
#include "ZentorCore/drill/BoldTotals.h"

#include <vector>

namespace zentor {

class FirstFitLayout;

// The bold look's "Funnel": impressions, taps, installs and trials joined by arrows that carry
// the rate between neighbours, scrolling sideways where the row does not fit (spare width goes
// to the arrows), then a line of facts under a hairline: cost per install, purchases, tap rate.
class BoldFunnelCard : public BoldCard {
    Q_OBJECT

public:
    static constexpr int connectorWidth = 40;

    BoldFunnelCard(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent = nullptr);

    const std::vector<TotalsTile>& steps() const { return steps_; }
    const std::vector<BoldTotals::FunnelFact>& facts() const { return facts_; }
    // Whether the steps scroll sideways (false until laid out, and without steps).
    bool scrolls() const;
    // The steps' row shown where it fits (null without steps), its connectors in order, and
    // the facts' line (null without facts).
    QWidget* stepRow() const { return stepRow_; }
    std::vector<QWidget*> connectors() const;
    QWidget* factLine() const { return factLine_; }

private:
    std::vector<TotalsTile> steps_;
    std::vector<BoldTotals::FunnelFact> facts_;
    FirstFitLayout* forms_ = nullptr;
    QWidget* stepRow_ = nullptr;
    QWidget* factLine_ = nullptr;
};

}  // namespace zentor
