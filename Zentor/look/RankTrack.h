#pragma once

#include <QColor>
#include <QFont>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/rank/RankHistory.h"

#include <cstdint>
#include <optional>
#include <string>

class QPainter;

namespace zentor {

// What the rank views show: the current rank, its trend and the verdict that colours them.
struct RankDisplay {
    std::optional<std::int64_t> rank;
    std::optional<RankTrend> trend;
    VerdictKind kind = VerdictKind::noData;
};

// A keyword's rank on the calm table: the number, five segments with the rank's one lit
// (ranks past five light the last), and an arrow with the change since the last snapshot.
class RankTrack : public LookWidget {
    Q_OBJECT

public:
    explicit RankTrack(RankDisplay display, QWidget* parent = nullptr);

    const RankDisplay& display() const { return display_; }
    void setDisplay(RankDisplay display);

    // The lit segment, 1 to 5; nothing without a rank.
    static std::optional<int> litSegment(std::optional<std::int64_t> rank);
    // "arrow.up", "arrow.down", "equal", or empty without a complete trend.
    static std::string markerSymbol(const std::optional<RankTrend>& trend);
    static QSize sizeFor(const RankDisplay& display, const QFont& markerFont);
    // `markerFont` is the font of the surroundings, which the trend marker takes. `textColor`,
    // when given, draws the number and the marker (a selected row's text colour, on which the
    // verdict's own colours are not readable).
    static void paint(QPainter& painter, const QRect& rect, const RankDisplay& display, const LookTheme& theme,
                      const QFont& markerFont, const std::optional<QColor>& textColor = std::nullopt);

    // Where segment `i` (1 to 5) lies within a track drawn at the origin, for tests and hit areas.
    static QRectF segmentRect(int i, double height);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    RankDisplay display_;
};

}  // namespace zentor
