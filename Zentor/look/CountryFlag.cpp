/*
 * Chooses between a flag and a country code by shaping the flag's text and counting the glyphs
 * that result. Answers are kept in a table shared by all callers and guarded by a mutex, so each
 * pair of font and flag is normally shaped once.
 */
#include "Zentor/look/CountryFlag.h"

#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>

#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/platform/Unicode.h"

#include <mutex>

namespace zentor::CountryFlag {

namespace {

bool shapesAsOneGlyph(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    // The layout has no glyph runs until a line has been created in it.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 index : run.glyphIndexes()) {
            // Glyph 0 is the font's "missing" box.
            if (index == 0) return false;
            ++glyphs;
        }
    }
    // Two glyphs mean the symbols stayed apart, and none means nothing would be drawn.
    return glyphs == 1;
}

}  // namespace

bool drawn(const QString& flag, const QFont& font) {
    // Shaping is the costly part and a table asks for every row it paints.
    static std::mutex mutex;
    static QHash<QString, bool> known;
    const QString key = font.key() + QLatin1Char('\n') + flag;
    {
        std::lock_guard lock(mutex);
        if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
    }
    // Shaped without holding the lock, so other lookups need not wait. Two threads may both shape
    // a new key, and the second insert then just replaces an equal answer.
    const bool result = shapesAsOneGlyph(flag, font);
    std::lock_guard lock(mutex);
    known.insert(key, result);
    return result;
}

QString text(std::string_view code, const QFont& font) {
    const QString flag = QString::fromStdString(CountryFormat::flag(code));
    if (!flag.isEmpty() && drawn(flag, font)) return flag;
    return QString::fromStdString(unicodeUppercased(code));
}

QString label(std::string_view code, std::string_view localeId, const QFont& font) {
    const QString name = QString::fromStdString(CountryFormat::name(code, localeId));
    // Without this check, a code that has no flag would come out as the upper-cased code followed
    // by the name.
    if (CountryFormat::flag(code).empty()) return name;
    return text(code, font) + QLatin1Char(' ') + name;
}

}  // namespace zentor::CountryFlag
