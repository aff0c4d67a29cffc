#pragma once

#include <string>

namespace zentor::LoadedModules {

// One line for each module loaded in this process, the executable first:
//
//     0x000055d0c3a00000 build-id 3f2a9c1e5b7d4a6c /opt/vantiro/bin/vantiro
//
// the address the module was loaded at, its GNU build id in hex ("none" when it has none), and
// its path. With them a backtrace's "vantiro(+0x10d3bc)" can be read against the build that
// wrote it. Modules are listed as they are at the time of the call.
std::string describe();

}  // namespace zentor::LoadedModules
