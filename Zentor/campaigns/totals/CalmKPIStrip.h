#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/drill/CalmTotals.h"

#include <vector>

namespace zentor {

class FirstFitLayout;

// The calm look's money figures of a drill screen: one card of cells (spend, revenue, Apple's
// share, profit, the return with its meter) side by side, or, where that row does not fit, the
// first three cells above the rest in two cards 8 apart.
class CalmKPIStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowSpacing = 8;

    CalmKPIStrip(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent = nullptr);

    const std::vector<CalmTotals::KPIItem>& items() const { return items_; }
    // The cards of the form shown: one card of every cell, or two.
    std::vector<QWidget*> shownCards() const;
    // The cells of a card, in order.
    static std::vector<QWidget*> cellsOf(const QWidget* card);

private:
    std::vector<CalmTotals::KPIItem> items_;
    FirstFitLayout* forms_;
    std::vector<QWidget*> oneRow_;
    std::vector<QWidget*> twoRows_;
};

}  // namespace zentor
