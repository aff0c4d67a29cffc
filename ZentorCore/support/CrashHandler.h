#pragma once

#include <filesystem>
#include <string>

namespace zentor {

// Writes a crash report when the process dies of SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT or
// SIGTRAP (an uncaught exception ends in SIGABRT), then lets the signal end the process as it
// would have. The report is one "<process>-<date>-<pid>.crash" file of mode 0600 in `folder`:
//
//     Process: Vantiro [4242]
//     Identifier: app.vantiro.Vantiro
//     Date/Time: 2026-12-16 17:55:15 +0000
//     Signal: SIGSEGV (11)
//
//     Backtrace:
//     <one line per frame>
//
//     Binary Images:
//     <one line per module: load address, build id, path; see LoadedModules>
//
// It never holds a message text or memory contents. The modules are those loaded when the
// handler is installed or when noteLoadedModules() last ran. The handler runs on an alternate stack (the installing
// thread's here; every other thread takes its own through useAlternateSignalStack, so that a stack overflow is reported
// there too), and everything it needs is prepared here: it neither allocates nor uses stdio. Only the first thread that
// crashes writes; one that crashes while the report is being written waits for the process to end.
namespace CrashHandler {

// Creates `folder` when missing and installs the handler; call it first in main,
// before any thread starts. Returns false, installing nothing, when the folder cannot be made
// or the paths are too long. A second call does nothing and returns true.
bool install(const std::filesystem::path& folder, const std::string& processName, const std::string& bundleId);

// Reads the loaded modules again, for a report to name the libraries and plugins loaded since
// the handler was installed. Does nothing before install().
void noteLoadedModules();

}  // namespace CrashHandler

}  // namespace zentor
