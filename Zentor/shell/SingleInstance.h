#pragma once

#include <QObject>
#include <QString>

#include <string>

class QLocalServer;

namespace zentor {

// One running copy of the application per user, so that two copies never write the same
// settings file over each other. The first launch listens on a local socket in the user's
// runtime folder, named after the bundle identifier; a later launch finds it there, asks it to
// show its window and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const std::string& bundleIdentifier, QObject* parent = nullptr);

    // "<runtime folder>/<identifier>.instance"; empty without a runtime folder or identifier,
    // when every launch runs on its own. The runtime folder is $XDG_RUNTIME_DIR, else Qt's
    // fallback for it.
    static QString socketPath(const std::string& bundleIdentifier);

    enum class Role {
        primary,    // this launch runs (and listens, when it could)
        secondary,  // a running copy took the request to show its window: this launch ends
    };
    // What a launch calls: hands over to the running copy, or else listens. Both happen under a
    // lock file beside the socket, so that two launches at the same moment cannot both find
    // nobody there and then replace each other's socket: the later one waits and hands over.
    Role claim();

    // Asks the running copy to show its window; true when one took the request and this launch
    // should end.
    bool handOverToRunning();
    // Takes requests from later launches from now on. A socket that no copy answers on is what a
    // crashed one left behind; it is replaced (safe only under claim's lock, or once
    // handOverToRunning found nobody). False when nothing could be set up.
    bool listen();

signals:
    // A later launch asked for the window.
    void showRequested();

private:
    void readRequests();

    QString path_;
    QLocalServer* server_ = nullptr;
};

}  // namespace zentor
