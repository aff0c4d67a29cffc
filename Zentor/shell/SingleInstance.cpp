#include "Zentor/shell/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "ZentorCore/platform/FileLock.h"

namespace zentor {

namespace {

constexpr char showRequest[] = "show\n";
// A request is one short line; a client that sends more is not a copy of this application.
constexpr qint64 longestRequest = 64;
// The running copy answers from its event loop; it may be busy for a moment.
constexpr int connectTimeoutMs = 2000;
constexpr int writeTimeoutMs = 5000;

}  // namespace

SingleInstance::SingleInstance(const std::string& bundleIdentifier, QObject* parent)
    : QObject(parent), path_(socketPath(bundleIdentifier)) {}

QString SingleInstance::socketPath(const std::string& bundleIdentifier) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || bundleIdentifier.empty()) return {};
    return folder + QLatin1Char('/') + QString::fromStdString(bundleIdentifier) + QStringLiteral(".instance");
}

SingleInstance::Role SingleInstance::claim() {
    if (path_.isEmpty()) return Role::primary;
    // Without the lock (a folder that refuses the file) the launch goes on as it would alone.
    const FileLock lock(path_.toStdString() + ".lock");
    if (handOverToRunning()) return Role::secondary;
    listen();
    return Role::primary;
}

bool SingleInstance::handOverToRunning() {
    if (path_.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(connectTimeoutMs)) return false;
    socket.write(showRequest);
    // The copy is there whether or not it reads the request in time; this launch ends either way.
    socket.waitForBytesWritten(writeTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() {
    if (path_.isEmpty()) return false;
    if (server_ == nullptr) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readRequests);
    }
    if (server_->isListening()) return true;
    if (server_->listen(path_)) return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
    // Nobody answered there (handOverToRunning came first), so the socket is a crashed copy's.
    QLocalServer::removeServer(path_);
    return server_->listen(path_);
}

void SingleInstance::readRequests() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        auto read = [this, client] {
            while (client->canReadLine()) {
                if (client->readLine(longestRequest) == showRequest) emit showRequested();
            }
            if (client->bytesAvailable() >= longestRequest) client->abort();
        };
        connect(client, &QLocalSocket::readyRead, this, read);
        read();  // what arrived before the connection was taken
    }
}

}  // namespace zentor
