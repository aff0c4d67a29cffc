#pragma once

#include <QIcon>

#include "ZentorCore/platform/BundleInfo.h"

namespace zentor {

// How the application names itself to Qt and to the desktop.
namespace AppIdentity {

// The application's own icon, built into the executable.
inline constexpr const char* iconResource = ":/icons/app.vantiro.Vantiro.svg";
QIcon icon();

// Sets the application's name, display name, version and organisation; the desktop entry the
// windows belong to (named after the bundle identifier, as the installed entry is), so that
// the desktop shows the entry's name and icon for them; and the icon of every window.
void apply(const BundleInfo& bundle);

}  // namespace AppIdentity

}  // namespace zentor
