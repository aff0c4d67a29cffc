#pragma once

#include <QColor>
#include <QWidget>

#include "ZentorCore/drill/TotalsTile.h"

class QLabel;
class QPalette;

namespace zentor {

// The system red at opacity 0.75, made once: losses on the classic tiles and in the classic
// drill table.
const QColor& lossRed();

// One key figure of the classic totals: its value over its label on a rounded background in
// the tile's tone. A placeholder keeps the value's room and shows a loading indicator over it.
class Tile : public QWidget {
    Q_OBJECT

public:
    struct Colors {
        QColor value;
        QColor background;
        friend bool operator==(const Colors&, const Colors&) = default;
    };

    Tile(const TotalsTile& tile, bool large, QWidget* parent = nullptr);

    const TotalsTile& tile() const { return tile_; }
    bool isLarge() const { return large_; }

    // Neutral in the primary text colour and muted in the secondary one, both on the secondary
    // colour at 0.10 (large) or 0.07; good green, warn orange and bad lossRed on their colour at
    // 0.13.
    static Colors colors(TotalsTile::Tone tone, bool large, const QPalette& palette);

    // Never narrower than 96 (large) or 62 points.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    TotalsTile tile_;
    bool large_;
    QLabel* value_;
    QLabel* label_;
};

}  // namespace zentor
