#pragma once

#include <QFont>
#include <QString>

#include <string_view>

namespace zentor {

// Country flags as the screen can draw them. A flag is two regional indicator symbols that
// only a colour emoji font joins into one picture; a font without it draws empty boxes or two
// loose letters. Where the font (with the fonts Qt falls back to) has no flag, the upper-cased
// country code stands in its place.
namespace CountryFlag {

// Whether `font` draws the two symbols of `flag` as one glyph. Remembered per font and flag.
bool drawn(const QString& flag, const QFont& font);

// The flag of a two-letter code where `font` draws it, else the upper-cased code. The default
// font is the application's, which the tables and lists show countries in.
QString text(std::string_view code, const QFont& font = QFont());

// The flag (or code), a space and the country's name in the locale; the name alone for a code
// that has no flag.
QString label(std::string_view code, std::string_view localeId, const QFont& font = QFont());

}  // namespace CountryFlag

}  // namespace zentor
