#include "Zentor/look/widgets/TextLineCache.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

// Flags QPainter::drawText lays out as one line at the left or right edge, the cases the
// cache repeats; anything else goes to QPainter.
constexpr int keptFlags =
    Qt::AlignLeft | Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVertical_Mask | Qt::TextSingleLine;

// Characters QPainter::drawText rewrites, breaks the line at or measures specially.
bool plainLine(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\n' || u == '\r' || u == '\t' || u == 0x9c || u == QChar::LineSeparator ||
            u == QChar::ParagraphSeparator)
            return false;
    }
    return !text.isEmpty() && !text.back().isSpace();
}

}  // namespace

// One laid-out line: the layout QPainter would make for the text, and its measures.
struct TextLineCache::Line {
    QTextLayout layout;
    double width = 0;
    double height = 0;
};

TextLineCache::TextLineCache(int capacity) : capacity_(std::max(1, capacity)) {}

TextLineCache::~TextLineCache() = default;

void TextLineCache::followDevice(const QPainter& painter) {
    // Fonts that compare equal lay out differently at another resolution.
    const QPaintDevice* device = painter.device();
    const int dpi = device ? device->logicalDpiY() : 0;
    if (dpi == dpi_) return;
    dpi_ = dpi;
    advances_.clear();
    advancesBefore_.clear();
    lines_.clear();
    linesBefore_.clear();
}

template <typename Value>
const Value* TextLineCache::find(QHash<Key, Value>& now, QHash<Key, Value>& before, const Key& key) {
    if (const auto found = now.constFind(key); found != now.constEnd()) return &found.value();
    const auto earlier = before.find(key);
    if (earlier == before.end()) return nullptr;
    return &keep(now, before, key, std::move(earlier.value()));
}

template <typename Value>
const Value& TextLineCache::keep(QHash<Key, Value>& now, QHash<Key, Value>& before, const Key& key, Value value) {
    if (now.size() >= capacity_) {
        before = std::move(now);
        now = {};
    }
    return *now.insert(key, std::move(value));
}

double TextLineCache::advance(const QPainter& painter, const QFont& font, const QString& text) {
    followDevice(painter);
    const Key key{text, font, 0};
    if (const double* found = find(advances_, advancesBefore_, key)) return *found;
    ++made_;
    return keep(advances_, advancesBefore_, key, QFontMetricsF(font).horizontalAdvance(text));
}

QString TextLineCache::elided(const QPainter& painter, const QFont& font, const QString& text, Qt::TextElideMode mode,
                              int width) {
    // QFontMetricsF::elidedText gives the text back whole when it fits; a text of length
    // variants is cut first, so it goes to Qt.
    if (!text.contains(QChar(0x9c)) && (text.size() <= 1 || advance(painter, font, text) <= width)) return text;
    return QFontMetricsF(font).elidedText(text, mode, width);
}

std::shared_ptr<const TextLineCache::Line> TextLineCache::line(const QPainter& painter, const QString& text) {
    followDevice(painter);
    // A painter of no set direction lays a text out in the direction of its first strong
    // letter, as one of that direction does.
    Qt::LayoutDirection direction = painter.layoutDirection();
    if (direction == Qt::LayoutDirectionAuto) direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Key key{text, painter.font(), int(direction)};
    if (const auto* found = find(lines_, linesBefore_, key)) return *found;
    ++made_;
    // The layout QPainter::drawText makes for one line: left aligned in the painter's
    // direction, as wide as it likes, placed after the font's leading.
    auto made = std::make_shared<Line>();
    QTextLayout& layout = made->layout;
    layout.setText(text);
    layout.setFont(painter.font());
    QTextOption option = layout.textOption();
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const double leading = QFontMetricsF(painter.font()).leading();
    double height = -leading;
    layout.beginLayout();
    for (QTextLine next = layout.createLine(); next.isValid(); next = layout.createLine()) {
        next.setLineWidth(0x01000000);
        height += leading;
        // Lines start on whole pixels; the height is the line's own, not rounded up as
        // QTextLine::height() rounds it.
        height = std::ceil(height);
        next.setPosition(QPointF(0, height));
        height += next.ascent() + next.descent();
        made->width = std::max(made->width, next.naturalTextWidth());
    }
    layout.endLayout();
    made->height = height;
    return keep(lines_, linesBefore_, key, std::shared_ptr<const Line>(std::move(made)));
}

void TextLineCache::draw(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    const QFont& font = painter.font();
    // Lines drawn later over the text are QPainter's to place.
    const bool decorated = font.underline() || font.overline() || font.strikeOut();
    if ((flags & ~keptFlags) || decorated || !plainLine(text)) {
        painter.drawText(rect, flags, text);
        return;
    }
    if (painter.pen().style() == Qt::NoPen) return;
    const std::shared_ptr<const Line> laid = line(painter, text);
    if (laid->layout.lineCount() != 1) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QRectF r(rect);
    const Qt::Alignment alignment = QStyle::visualAlignment(painter.layoutDirection(), Qt::Alignment(flags));
    double yoff = 0;
    if (alignment & Qt::AlignBottom) {
        yoff = r.height() - laid->height;
    } else if (alignment & Qt::AlignVCenter) {
        yoff = (r.height() - laid->height) / 2;
    }
    const bool right = alignment & Qt::AlignRight;
    const QRectF bounds(r.x() + (right ? r.width() - laid->width : 0), r.y() + yoff, laid->width, laid->height);
    const bool clip = !r.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    const QTextLine first = laid->layout.lineAt(0);
    const double xoff = right ? r.width() - first.horizontalAdvance() : 0;
    first.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip) painter.restore();
}

}  // namespace zentor
