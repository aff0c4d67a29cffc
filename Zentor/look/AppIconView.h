#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>

#include "Zentor/look/LookWidget.h"

#include <optional>

class QPainter;

namespace zentor {

class AppIconSource;

// An app's icon in a rounded square (corner radius 0.225 × its side) with a thin separator
// edge: the loaded image scaled to fill it; a placeholder symbol while it loads, when it
// failed or without an address; a plain fill while Hide Names is on.
class AppIconView : public LookWidget {
    Q_OBJECT

public:
    // Without a loader the view shows its placeholder only.
    AppIconView(std::optional<QUrl> url, double size, QWidget* parent = nullptr, AppIconSource* loader = nullptr);

    void setUrl(std::optional<QUrl> url);
    const std::optional<QUrl>& url() const { return url_; }
    // "app.dashed" while the placeholder shows, empty otherwise.
    std::string shownSymbol() const;

    // The colours an icon is drawn with around it.
    struct Colors {
        QColor secondary;  // the placeholder symbol and the hidden fill (at 0.18)
        QColor separator;  // the edge
    };
    static Colors colorsFor(ColorScheme scheme);

    // Draws an icon of side `size` at the top-leading corner of `rect`. A null `image` shows
    // the placeholder; `hidden` the plain fill.
    static void paint(QPainter& painter, const QRectF& rect, double size, const QImage& image, bool hidden,
                      const Colors& colors);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void refresh();

    std::optional<QUrl> url_;
    double size_;
    QPointer<AppIconSource> loader_;
};

}  // namespace zentor
