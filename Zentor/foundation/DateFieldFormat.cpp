#include "Zentor/foundation/DateFieldFormat.h"

#include <QLocale>

namespace zentor {

QString fourDigitYearFormat(const QString& format) {
    QString out;
    out.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('y')) {
            // Any run of y's is the year: one, two or three of them become four.
            qsizetype end = i;
            while (end < format.size() && format.at(end) == QLatin1Char('y')) ++end;
            out += QStringLiteral("yyyy");
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString fourDigitYearFormat(const QLocale& locale) {
    return fourDigitYearFormat(locale.dateFormat(QLocale::ShortFormat));
}

}  // namespace zentor
