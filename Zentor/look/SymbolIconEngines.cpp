/*
 * Supplies two icon engines, one that draws a symbol from shapes and one that recolours another
 * icon. Both are reached only through drawnIcon() and tintedIcon(), which wrap them in a QIcon
 * that owns the engine. The drawn icon is black on transparent, and tinting keeps just the
 * transparency of its source, so a drawn icon can serve as that source. Rendered tints are kept in
 * the engine and reused.
 */
#include "Zentor/look/SymbolIconEngines.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <map>
#include <tuple>
#include <utility>

namespace zentor::Symbols {

namespace {

// Paints a symbol from shapes, in black (tinting recolours it), at any size.
class DrawnIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // A ring with the left half filled, inset so the stroke stays inside the square.
        const qreal side = qMin(rect.width(), rect.height());
        // The stroke scales with the icon but never drops below 1: a side of 24 gives 2, while a
        // side of 8 would give 0.67 and gets 1.
        const qreal stroke = qMax<qreal>(1.0, side / 12.0);
        const QRectF circle(rect.x() + (rect.width() - side) / 2 + stroke,
                            rect.y() + (rect.height() - side) / 2 + stroke, side - 2 * stroke, side - 2 * stroke);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::black, stroke));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(circle);
        QPainterPath half;
        half.moveTo(circle.center());
        // Qt's angles run counter-clockwise from three o'clock, so 180 degrees from 90 go from the
        // top over the left side to the bottom.
        half.arcTo(circle, 90, 180);
        half.closeSubpath();
        painter->fillPath(half, Qt::black);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap out(size);
        // A new pixmap's content is undefined until it is filled, and the area round the ring has
        // to stay transparent.
        out.fill(Qt::transparent);
        QPainter painter(&out);
        paint(&painter, out.rect(), mode, state);
        return out;
    }

    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("zentor.drawn"); }
};

class TintedIconEngine : public QIconEngine {
public:
    TintedIconEngine(QIcon source, QColor color) : source_(std::move(source)), color_(std::move(color)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const bool disabled = mode == QIcon::Disabled;
        // Of the modes, only disabled looks different here, so active and selected share the
        // normal rendering.
        const auto key = std::make_tuple(size.width(), size.height(), disabled);
        if (const auto found = rendered_.find(key); found != rendered_.end()) return found->second;
        // The source is asked for its normal mode even when disabled, so that its own disabled
        // look does not add to the fading below.
        QPixmap pixmap = source_.pixmap(size, QIcon::Normal, state);
        if (!pixmap.isNull()) {
            QPainter painter(&pixmap);
            // SourceIn replaces the colour but keeps the alpha already in the pixmap, so the flat
            // fill takes on the symbol's shape and soft edges.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(pixmap.rect(), color_);
            // Painting must end before the pixmap is drawn into another one or copied.
            painter.end();
            if (disabled) {
                QPixmap faded(pixmap.size());
                // With the same pixel ratio, drawing at 0, 0 covers the copy exactly; otherwise
                // the symbol would come out at another scale on a high-density screen.
                faded.setDevicePixelRatio(pixmap.devicePixelRatio());
                faded.fill(Qt::transparent);
                QPainter fader(&faded);
                fader.setOpacity(0.35);
                fader.drawPixmap(0, 0, pixmap);
                fader.end();
                pixmap = faded;
            }
        }
        rendered_.emplace(key, pixmap);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy takes the source, the colour and the pixmaps rendered so far, which remain valid
    // because the colour is the same.
    QIconEngine* clone() const override { return new TintedIconEngine(*this); }
    QString key() const override { return QStringLiteral("zentor.tinted"); }

private:
    QIcon source_;
    QColor color_;
    std::map<std::tuple<int, int, bool>, QPixmap> rendered_;
};

}  // namespace

QIcon drawnIcon(const std::string& symbol) {
    if (symbol == "circle.lefthalf.filled") return QIcon(new DrawnIconEngine);
    // An unknown name gives a null icon, which the caller can test for with isNull().
    return {};
}

QIcon tintedIcon(const QIcon& source, const QColor& color) { return QIcon(new TintedIconEngine(source, color)); }

}  // namespace zentor::Symbols
