#pragma once

#include <QFont>

#include "Zentor/look/RankTrack.h"

namespace zentor {

// A keyword's rank on the bold board: a rounded square in the verdict's tone (solid for a
// leading keyword) with the number, and a small up or down badge overhanging its corner.
class RankTile : public LookWidget {
    Q_OBJECT

public:
    static constexpr int tileSide = 38;
    static constexpr int badgeSide = 16;
    static constexpr int badgeOverhang = 5;

    explicit RankTile(RankDisplay display, QWidget* parent = nullptr);

    const RankDisplay& display() const { return display_; }
    void setDisplay(RankDisplay display);

    // "arrow.up" or "arrow.down" for a complete trend that changed; empty otherwise.
    static std::string badgeSymbol(const std::optional<RankTrend>& trend);
    // The tile and the room its badge overhangs.
    static QSize size();
    // Draws the tile at the top-leading corner of `rect`.
    static void paint(QPainter& painter, const QRect& rect, const RankDisplay& display, const LookTheme& theme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    RankDisplay display_;
};

}  // namespace zentor
