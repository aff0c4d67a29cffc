#pragma once

class QAbstractScrollArea;

namespace zentor {

// Keeps a table inside its window: the scroll area shows no horizontal scroll bar. Qt keeps the
// policy once set, so one call is enough.
namespace NoHorizontalScroll {

void apply(QAbstractScrollArea& area);

}  // namespace NoHorizontalScroll

}  // namespace zentor
