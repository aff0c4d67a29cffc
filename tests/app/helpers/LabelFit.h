#pragma once

#include <QFontMetrics>
#include <QLabel>

namespace zentor::test {

// Whether a label shows all of its text where it stands: on one line within its width, or,
// when it wraps, in a height that holds every line at its width.
inline bool showsWholeText(const QLabel& label) {
    const QRect room = label.contentsRect();
    if (label.wordWrap()) return room.height() >= label.heightForWidth(label.width()) - 1;
    const QFontMetrics metrics(label.font());
    return metrics.horizontalAdvance(label.text()) <= room.width() && metrics.height() <= room.height();
}

}  // namespace zentor::test
