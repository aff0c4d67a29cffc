#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>

#include "Zentor/look/AppIconSource.h"

#include <map>
#include <memory>
#include <stop_token>

class QThreadPool;

namespace zentor {

class HTTPTransport;
class NameMask;

// Loads the apps' icons for every view that shows one: each address once per run, a few at
// a time on a pool of its own, decoded off the main thread; views ask for an address and
// repaint when iconChanged tells them it arrived. Nothing loads while Hide Names is on. Only
// https addresses, or plain http to this machine, are fetched; any other address, a failed
// transfer and an answer that is not an image count as failed, and views show a placeholder.
class AppIconLoader : public AppIconSource {
    Q_OBJECT

public:
    enum class State { none, loading, loaded, failed };

    static constexpr int parallelLoads = 4;

    AppIconLoader(std::shared_ptr<HTTPTransport> transport, NameMask* mask, QObject* parent = nullptr);
    // Cancels the loads still running and waits for them.
    ~AppIconLoader() override;

    // Starts loading `url` unless it was asked for before in this run or names are hidden.
    void request(const QUrl& url) override;
    State state(const QUrl& url) const;
    // The decoded icon; a null image until it has loaded.
    QImage image(const QUrl& url) const override;
    bool namesHidden() const override;
    NameMask* mask() const override;

    // Whether an address may be fetched: https, or http to this machine.
    static bool acceptable(const QUrl& url);

private:
    std::shared_ptr<HTTPTransport> transport_;
    QPointer<NameMask> mask_;
    std::unique_ptr<QThreadPool> pool_;
    std::stop_source stop_;
    std::map<QUrl, State> states_;
    std::map<QUrl, QImage> images_;
};

}  // namespace zentor
