/*
 * Doubles every ampersand in a copy, leaving the caller's text as it was: "A & B" becomes "A &&
 * B".
 */
#include "Zentor/foundation/LiteralTitle.h"

namespace zentor {

QString literalTitle(const QString& text) {
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString literalTitle(const std::string& text) { return literalTitle(QString::fromStdString(text)); }

}  // namespace zentor
