#include "Zentor/foundation/PopoverPlacement.h"

#include <algorithm>

#include <QScreen>
#include <QWidget>

namespace zentor {

namespace {
constexpr int popoverGap = 4;
}

void placeBelow(QWidget* popup, const QWidget* anchor) {
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + popoverGap));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + popup->height() > area.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - popup->height() - popoverGap);
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
}

}  // namespace zentor
