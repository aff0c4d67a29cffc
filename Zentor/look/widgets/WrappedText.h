#pragma once

#include <QString>
#include <QStringList>

class QFont;

namespace zentor {

// A text broken into the lines it takes at a width: at word boundaries, and inside a word
// only when the word alone is wider than the line.
struct WrappedText {
    QStringList lines;
    bool elided = false;  // the text needed more lines than allowed; the last one ends in "…"
    int height = 0;       // what the lines take when drawn one under the other

    // The lines as one text to draw, broken where they break.
    QString shown() const { return lines.join(QLatin1Char('\n')); }
};

// `maxLines` 0 allows any number of lines. When the text needs more, the last allowed line
// holds the rest of the text shortened with `mode`; a single allowed line is the whole text
// shortened.
WrappedText wrapText(const QString& text, const QFont& font, int width, int maxLines = 0,
                     Qt::TextElideMode mode = Qt::ElideRight);

}  // namespace zentor
