#pragma once

#include "Zentor/campaigns/totals/BoldCard.h"

namespace zentor {

class LookNumbers;

// A bold totals card in one line, for a window too low to show the full cards above enough
// rows: the card's title, then its numbers as label and value pairs side by side. The money
// card keeps its headline (profit, revenue and return, or what there is of them); the funnel
// card its steps.
class BoldCompactCard : public BoldCard {
    Q_OBJECT

public:
    static BoldCompactCard* money(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent = nullptr);
    static BoldCompactCard* funnel(const LookNumbers& numbers, const LookTheme& theme, QWidget* parent = nullptr);

private:
    BoldCompactCard(const std::string& title, const LookTheme& theme, QWidget* parent);
    void addPair(const std::string& label, QWidget* value, const std::string& help);

    class FlowLayout* line_ = nullptr;
};

}  // namespace zentor
