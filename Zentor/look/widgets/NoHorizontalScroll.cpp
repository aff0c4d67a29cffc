#include "Zentor/look/widgets/NoHorizontalScroll.h"

#include <QAbstractScrollArea>

namespace zentor::NoHorizontalScroll {

void apply(QAbstractScrollArea& area) { area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }

}  // namespace zentor::NoHorizontalScroll
