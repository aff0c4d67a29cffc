#pragma once

#include <QString>

class QLocale;

namespace zentor {

// The locale's short date format with the year written in four digits ("M/d/yy" becomes
// "M/d/yyyy"). A two-digit year makes a typed "2025" unreadable and turns "25" into 1925 or
// 2025 by a rule nobody sees; date fields that take typing use this instead.
QString fourDigitYearFormat(const QLocale& locale);
// The same for any date format; quoted literal text is left alone.
QString fourDigitYearFormat(const QString& format);

}  // namespace zentor
