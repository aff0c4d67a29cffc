#pragma once

#include <QString>

namespace zentor {

// A tooltip that shows outside text as it is: Qt reads a tooltip that looks like markup as
// rich text, so such a text is escaped inside an explicit rich-text wrapper.
QString plainToolTip(const QString& text);

// A tooltip for a help text of several sentences: Qt shows plain text on one line as wide as
// three quarters of the screen, but wraps rich text to about eighty characters. The text is
// escaped, and its line breaks and runs of spaces are kept.
QString wrappedToolTip(const QString& text);

}  // namespace zentor
