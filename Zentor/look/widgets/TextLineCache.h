#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <memory>

class QPainter;
class QRect;
class QTextLayout;

namespace zentor {

// Single lines of text drawn exactly as QPainter::drawText(rect, flags, text) draws them, and
// their widths measured exactly as QFontMetricsF::horizontalAdvance measures them, with each
// text's shaped glyphs and width kept for the next time. Shaping is the dearest part of painting
// a table of short texts, and a table paints the same texts again and again: on every repaint,
// and the same numbers, dashes and states in many rows.
//
// What is kept is bounded: the texts used since the last `capacity` new ones, and those before
// them until another `capacity` new ones come. A painter on a device of another resolution
// starts the cache anew. One cache serves one thread.
class TextLineCache {
public:
    explicit TextLineCache(int capacity = 2048);
    ~TextLineCache();
    TextLineCache(const TextLineCache&) = delete;
    TextLineCache& operator=(const TextLineCache&) = delete;

    // QFontMetricsF(font).horizontalAdvance(text), for a font of the painter's device.
    double advance(const QPainter& painter, const QFont& font, const QString& text);
    // QFontMetricsF(font).elidedText(text, mode, width) for a width in whole points: the text as
    // it is when it fits, which needs no new layout.
    QString elided(const QPainter& painter, const QFont& font, const QString& text, Qt::TextElideMode mode, int width);
    // painter.drawText(rect, flags, text) in the painter's font. Flags other than a left or right
    // alignment, a vertical alignment and Qt::TextSingleLine, underlined or struck-out fonts,
    // and texts with line breaks, tabs or trailing spaces are handed to QPainter as they are.
    void draw(QPainter& painter, const QRect& rect, int flags, const QString& text);

    // How many texts were laid out or measured anew, for tests.
    int made() const { return made_; }

private:
    struct Key {
        QString text;
        QFont font;
        int direction = 0;

        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed) noexcept {
            return qHashMulti(seed, key.text, key.font, key.direction);
        }
    };
    struct Line;

    void followDevice(const QPainter& painter);
    template <typename Value>
    const Value* find(QHash<Key, Value>& now, QHash<Key, Value>& before, const Key& key);
    template <typename Value>
    const Value& keep(QHash<Key, Value>& now, QHash<Key, Value>& before, const Key& key, Value value);
    std::shared_ptr<const Line> line(const QPainter& painter, const QString& text);

    int capacity_;
    int dpi_ = 0;
    int made_ = 0;
    QHash<Key, double> advances_;
    QHash<Key, double> advancesBefore_;
    QHash<Key, std::shared_ptr<const Line>> lines_;
    QHash<Key, std::shared_ptr<const Line>> linesBefore_;
};

}  // namespace zentor
