#include "Zentor/look/LookWidget.h"

#include <QEvent>

#include "Zentor/look/LookRoot.h"

namespace zentor {

LookWidget::LookWidget(QWidget* parent) : QWidget(parent) {}

AppLook LookWidget::look() const { return look_ ? *look_ : LookRoot::lookOf(this); }

void LookWidget::setLook(AppLook look) {
    if (look_ == look) return;
    look_ = look;
    lookChangedEvent();
    updateGeometry();
    update();
}

LookTheme LookWidget::theme() const { return AppLooks::theme(look(), colorSchemeOf(palette())); }

void LookWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A LookRoot re-tints its palette when the look changes; the palette reaches us here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
        lookChangedEvent();
        updateGeometry();
        update();
    }
}

}  // namespace zentor
