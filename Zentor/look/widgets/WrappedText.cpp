#include "Zentor/look/widgets/WrappedText.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace zentor {

WrappedText wrapText(const QString& text, const QFont& font, int width, int maxLines, Qt::TextElideMode mode) {
    WrappedText out;
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const int lineWidth = std::max(1, width);

    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        starts.push_back(line.textStart());
        out.lines.append(flat.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();

    if (maxLines > 0 && out.lines.size() > maxLines) {
        const int last = maxLines - 1;
        QString rest = flat.mid(starts[static_cast<std::size_t>(last)]).trimmed();
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        out.lines = out.lines.mid(0, last);
        out.lines.append(QFontMetrics(font).elidedText(rest, mode, lineWidth));
        out.elided = true;
    }
    // Qt's own measure of the lines: a line can take a pixel more than the font's line spacing.
    const QRect room(0, 0, lineWidth, 1 << 20);
    out.height = QFontMetrics(font).boundingRect(room, Qt::AlignLeft | Qt::AlignTop, out.shown()).height();
    return out;
}

}  // namespace zentor
