#include "Zentor/models/AppIconLoader.h"

#include <QThreadPool>

#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/platform/HTTP.h"

namespace zentor {

namespace {

// Fetches and decodes one icon; a null image for any failure. Runs on the pool.
QImage fetchIcon(HTTPTransport& transport, const std::string& url, std::stop_token stop) {
    try {
        HTTPRequest request;
        request.url = url;
        const HTTPResponse response = transport.send(request, stop);
        if (response.status < 200 || response.status >= 300 || response.body.empty()) return {};
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(response.body.data()),
                           static_cast<int>(response.body.size()));
        return image;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

AppIconLoader::AppIconLoader(std::shared_ptr<HTTPTransport> transport, NameMask* mask, QObject* parent)
    : AppIconSource(parent), transport_(std::move(transport)), mask_(mask), pool_(std::make_unique<QThreadPool>()) {
    pool_->setMaxThreadCount(parallelLoads);
}

AppIconLoader::~AppIconLoader() {
    stop_.request_stop();
    pool_->waitForDone();
}

bool AppIconLoader::acceptable(const QUrl& url) {
    if (!url.isValid() || url.isRelative()) return false;
    return ServiceEndpoints::acceptedOverride(url.toString(QUrl::FullyEncoded).toStdString(), false).has_value();
}

bool AppIconLoader::namesHidden() const { return mask_ && mask_->enabled(); }

AppIconLoader::State AppIconLoader::state(const QUrl& url) const {
    const auto found = states_.find(url);
    return found == states_.end() ? State::none : found->second;
}

QImage AppIconLoader::image(const QUrl& url) const {
    const auto found = images_.find(url);
    return found == images_.end() ? QImage() : found->second;
}

void AppIconLoader::request(const QUrl& url) {
    if (namesHidden() || url.isEmpty() || state(url) != State::none) return;
    if (!acceptable(url)) {
        states_[url] = State::failed;
        emit iconChanged(url);
        return;
    }
    states_[url] = State::loading;
    QPointer<AppIconLoader> self(this);
    const std::shared_ptr<HTTPTransport> transport = transport_;
    const std::string address = url.toString(QUrl::FullyEncoded).toStdString();
    const std::stop_token stop = stop_.get_token();
    startOnPool(pool_.get(), [self, transport, address, stop, url] {
        QImage image = fetchIcon(*transport, address, stop);
        if (stop.stop_requested()) return;
        postToMainThread(
            self,
            [self, url, image = std::move(image)] {
                if (image.isNull()) {
                    self->states_[url] = State::failed;
                } else {
                    self->states_[url] = State::loaded;
                    self->images_[url] = image;
                }
                emit self->iconChanged(url);
            },
            stop);
    });
}

NameMask* AppIconLoader::mask() const { return mask_; }

}  // namespace zentor
