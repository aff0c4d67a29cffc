#pragma once

#include <QString>

namespace zentor {

// A tooltip that shows outside text as it is: Qt reads a tooltip that looks like markup as
// rich text, so such a text is escaped inside an explicit rich-text wrapper.
QString plainToolTip(const QString& text);

}  // namespace zentor
