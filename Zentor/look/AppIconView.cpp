#include "Zentor/look/AppIconView.h"

#include <QPainter>
#include <QPainterPath>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/AppIconSource.h"
#include "Zentor/look/LookPainting.h"
#include "Zentor/look/Symbols.h"

#include <cmath>

namespace zentor {

namespace {

constexpr double iconCornerFactor = 0.225;
constexpr double placeholderInsetFactor = 0.2;

}  // namespace

AppIconView::AppIconView(std::optional<QUrl> url, double size, QWidget* parent, AppIconSource* loader)
    : LookWidget(parent), url_(std::move(url)), size_(size), loader_(loader) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (loader_) {
        connect(loader_, &AppIconSource::iconChanged, this, [this](const QUrl& changed) {
            if (url_ && *url_ == changed) {
                refresh();
                update();
            }
        });
        if (NameMask* mask = loader_->mask()) {
            // Turning the switch off starts the load that was held back.
            connect(mask, &NameMask::enabledChanged, this, [this] {
                load();
                refresh();
                update();
            });
        }
    }
    load();
}

void AppIconView::setUrl(std::optional<QUrl> url) {
    url_ = std::move(url);
    load();
    update();
}

void AppIconView::load() {
    if (loader_ && url_) loader_->request(*url_);
    refresh();
}

void AppIconView::refresh() { setProperty(Symbols::property, QString::fromStdString(shownSymbol())); }

std::string AppIconView::shownSymbol() const {
    const bool hidden = loader_ && loader_->namesHidden();
    const bool loaded = loader_ && url_ && !loader_->image(*url_).isNull();
    return hidden || loaded ? std::string() : std::string("app.dashed");
}

AppIconView::Colors AppIconView::colorsFor(ColorScheme scheme) {
    // The platform's secondary and separator colours: those of the classic look.
    const LookTheme classic = AppLooks::theme(AppLook::classic, scheme);
    return {classic.text2, classic.hairline};
}

void AppIconView::paint(QPainter& painter, const QRectF& rect, double size, const QImage& image, bool hidden,
                        const Colors& colors) {
    const QRectF square(rect.left(), rect.top(), size, size);
    const double radius = size * iconCornerFactor;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    if (hidden) {
        painter.fillPath(shape, LookPainting::withOpacity(colors.secondary, 0.18));
    } else if (!image.isNull()) {
        painter.setClipPath(shape);
        // Scaled to fill the square, the overflow cut off evenly.
        const QSizeF scaled = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(square.center().x() - scaled.width() / 2, square.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.drawImage(target, image);
        painter.setClipping(false);
    } else {
        const double inset = size * placeholderInsetFactor;
        Symbols::paint(painter, "app.dashed", square.adjusted(inset, inset, -inset, -inset), colors.secondary);
    }
    // The edge lies inside the square.
    QPainterPath edge;
    edge.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, radius - 0.5),
                        std::max(0.0, radius - 0.5));
    painter.strokePath(edge, QPen(colors.separator, 1));
    painter.restore();
}

QSize AppIconView::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void AppIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool hidden = loader_ && loader_->namesHidden();
    const QImage image = loader_ && url_ && !hidden ? loader_->image(*url_) : QImage();
    paint(painter, QRectF(rect()), size_, image, hidden, colorsFor(colorSchemeOf(palette())));
}

}  // namespace zentor
