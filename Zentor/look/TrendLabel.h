#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/rank/RankHistory.h"

#include <cstdint>
#include <optional>

class QPainter;

namespace zentor {

// A rank ("#7", or an en dash without one) followed by its change since the last snapshot:
// an up arrow with the gain in green, a down arrow with the loss in red, or an equals sign.
class TrendLabel : public LookWidget {
    Q_OBJECT

public:
    TrendLabel(std::optional<std::int64_t> rank, std::optional<RankTrend> trend, QWidget* parent = nullptr);

    // The symbol after the rank ("arrow.up", "arrow.down", "equal"); empty without a trend.
    static std::string symbol(const std::optional<RankTrend>& trend);
    static QSize sizeFor(std::optional<std::int64_t> rank, const std::optional<RankTrend>& trend);
    static void paint(QPainter& painter, const QRect& rect, std::optional<std::int64_t> rank,
                      const std::optional<RankTrend>& trend, ColorScheme scheme);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    std::optional<std::int64_t> rank_;
    std::optional<RankTrend> trend_;
};

}  // namespace zentor
