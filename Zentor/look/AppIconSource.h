#pragma once

#include <QImage>
#include <QObject>
#include <QUrl>

namespace zentor {

class NameMask;

// Where icon views get their images: a view asks for an address, paints what image() gives
// and repaints when iconChanged names its address. The look only draws; the loading itself
// (network, decoding, the Hide Names hold) belongs to the models.
class AppIconSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts getting the image of `url` unless it was asked for before or names are hidden.
    virtual void request(const QUrl& url) = 0;
    // The image of `url`; a null image until it has arrived.
    virtual QImage image(const QUrl& url) const = 0;
    // While true views show a plain fill and nothing is fetched.
    virtual bool namesHidden() const = 0;
    // The mask whose switch holds the loads back; views follow its changes. May be null.
    virtual NameMask* mask() const = 0;

signals:
    void iconChanged(const QUrl& url);
};

}  // namespace zentor
