/*
 * Keeps one folder path in the user defaults: remember() writes it after a save, and start()
 * checks it again on each read, because the folder may have gone since.
 */
#include "Zentor/foundation/ExportFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "ZentorCore/platform/UserDefaults.h"

namespace zentor::ExportFolder {

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

QString start(const UserDefaults* defaults) {
    if (defaults) {
        const std::optional<nlohmann::json> stored = defaults->value(defaultsKey);
        if (stored && stored->is_string()) {
            const QString folder = QString::fromStdString(stored->get<std::string>());
            // A relative path would depend on the process's working directory, so it is refused
            // even if it exists.
            if (QDir::isAbsolutePath(folder) && isFolder(folder)) return folder;
        }
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The Documents location can be empty or not exist on disk; the home folder is returned
    // unchecked.
    return isFolder(documents) ? documents : QDir::homePath();
}

void remember(UserDefaults* defaults, const QString& savedFile) {
    if (!defaults || savedFile.isEmpty()) return;
    const QString folder = QFileInfo(savedFile).absolutePath();
    defaults->set(defaultsKey, folder.toStdString());
}

}  // namespace zentor::ExportFolder
