#include "Zentor/look/widgets/SidewaysScroll.h"

namespace zentor {

SidewaysScroll::SidewaysScroll(QWidget* row, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(row);
    // Setting the widget makes it fill its background; the card shows through instead.
    row->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SidewaysScroll::sizeHint() const { return widget()->sizeHint(); }

QSize SidewaysScroll::minimumSizeHint() const { return {0, widget()->sizeHint().height()}; }

}  // namespace zentor
