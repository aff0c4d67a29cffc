#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/drill/BoldTotals.h"

class QVBoxLayout;

namespace zentor {

// The frame of a bold totals card: the look card behind a column of parts, 18 points in from
// the sides and 14 from top and bottom, each part as wide as the card.
class BoldCard : public QWidget {
    Q_OBJECT

public:
    explicit BoldCard(const LookTheme& theme, QWidget* parent = nullptr);

    const LookTheme& theme() const { return theme_; }

protected:
    QVBoxLayout* column() const { return column_; }
    void paintEvent(QPaintEvent* event) override;

private:
    LookTheme theme_;
    QVBoxLayout* column_;
};

// A tile's value as the bold cards show it: bold digits of `size` in `color` (the text colour
// when none), standing in for the loading indicator while the tile is a placeholder.
QWidget* boldValue(const std::string& value, bool placeholder, double size, const std::optional<QColor>& color);

// The colour of a headline value: good or bad text, or none for the text colour.
std::optional<QColor> boldTint(BoldTotals::Tint tint, const LookTheme& theme);

}  // namespace zentor
