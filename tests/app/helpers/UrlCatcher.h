#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QString>
#include <QUrl>

#include <vector>

namespace zentor::test {

// Takes every address of one scheme that the application hands to QDesktopServices, in place
// of the program the desktop would start for it.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    explicit UrlCatcher(QString scheme) : scheme_(std::move(scheme)) {
        QDesktopServices::setUrlHandler(scheme_, this, "catchUrl");
    }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }

    const std::vector<QUrl>& urls() const { return urls_; }

public slots:
    void catchUrl(const QUrl& url) { urls_.push_back(url); }

private:
    QString scheme_;
    std::vector<QUrl> urls_;
};

}  // namespace zentor::test
