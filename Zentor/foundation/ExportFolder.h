#pragma once

#include <QString>

namespace zentor {

class UserDefaults;

// Where a save dialog for an exported file opens: never the folder the process happened to be
// started in, which is what a dialog given only a file name shows.
namespace ExportFolder {

inline constexpr const char* defaultsKey = "exportFolder.v1";

// The folder the last export was saved in while it still exists; else the user's Documents
// folder, else their home folder. `defaults` may be null (nothing remembered).
QString start(const UserDefaults* defaults);

// Keeps the folder of a file just saved for the next export.
void remember(UserDefaults* defaults, const QString& savedFile);

}  // namespace ExportFolder

}  // namespace zentor
