#pragma once

#include "Zentor/look/LookWidget.h"

#include <cstdint>

class QPainter;

namespace zentor {

// A step's number in a circle: white on the accent in the bold look, the accent on its soft
// tint otherwise.
class CalmStepBadge : public LookWidget {
    Q_OBJECT

public:
    CalmStepBadge(std::int64_t n, const LookTheme& theme, AppLook look, QWidget* parent = nullptr);

    static int side(AppLook look);
    static void paint(QPainter& painter, const QRect& rect, std::int64_t n, const LookTheme& theme, AppLook look);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t n_;
    LookTheme theme_;
};

}  // namespace zentor
