#pragma once

#include <QWidget>

#include "Zentor/look/AppLook.h"
#include "ZentorCore/rank/KeywordFilter.h"

class QPainter;

namespace zentor {

// The summary card's stacked bar: one capsule per judged verdict with keywords, as wide as
// its share, 2 points apart; one track-coloured capsule when nothing is judged.
class BoldShareBar : public QWidget {
    Q_OBJECT

public:
    explicit BoldShareBar(QWidget* parent = nullptr);

    void setState(const VerdictCounts& counts, const LookTheme& theme);

    static void paint(QPainter& painter, const QRectF& rect, const VerdictCounts& counts, const LookTheme& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VerdictCounts counts_;
    LookTheme theme_;
};

}  // namespace zentor
