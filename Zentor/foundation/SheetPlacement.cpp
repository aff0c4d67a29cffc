#include "Zentor/foundation/SheetPlacement.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace zentor {

void placeOverParentWindow(QWidget* sheet) {
    QWidget* parent = sheet->parentWidget();
    if (!parent) return;
    QWidget* window = parent->window();
    const QRect over(window->mapToGlobal(QPoint(0, 0)), window->size());
    const int height =
        std::clamp(sheet->height(), sheet->minimumHeight(), std::max(sheet->minimumHeight(), over.height()));
    // The geometry of the sheet's inside, frame left out, as the window's is.
    sheet->setGeometry(over.x() + (over.width() - sheet->width()) / 2, over.y() + (over.height() - height) / 2,
                       sheet->width(), height);
}

}  // namespace zentor
