/*
 * Shortens a joined list by dropping items from its end until the measured text fits.
 */
#include "Zentor/look/widgets/FittedList.h"

#include <QFontMetrics>

namespace zentor {

QString fittedList(const QStringList& items, const QString& separator, const QFontMetrics& metrics, int width) {
    const QString whole = items.join(separator);
    if (items.size() < 2 || metrics.horizontalAdvance(whole) <= width) return whole;
    const QString more = separator + QStringLiteral("\u2026");
    // Four items are tried as 3, then 2. A single item is the fallback below and is not measured,
    // so it can exceed the width.
    for (qsizetype kept = items.size() - 1; kept > 1; --kept) {
        const QString shortened = items.mid(0, kept).join(separator) + more;
        if (metrics.horizontalAdvance(shortened) <= width) return shortened;
    }
    return items.first() + more;
}

}  // namespace zentor
