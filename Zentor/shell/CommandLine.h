#pragma once

#include <QString>
#include <QStringList>

#include "ZentorCore/platform/BundleInfo.h"

#include <string>

namespace zentor {

// What a launch's command line asks for. It is read before anything else, without a display:
// --help and --version must answer over a plain terminal, and a mistyped option must end the
// launch before a window opens.
struct CommandLineRequest {
    enum class Action {
        run,           // start the application
        printHelp,     // `text` to standard output, exit 0
        printVersion,  // `text` to standard output, exit 0
        fail,          // `text` (the error, then the help) to standard error, exit 2
    };
    Action action = Action::run;
    QString text;
    int exitCode = 0;
};

namespace CommandLine {

inline constexpr int usageErrorExitCode = 2;

// "Vantiro 0.1.0 (1)": the name, version and build, as --version and the About box show them.
std::string versionLine(const BundleInfo& bundle);

// The arguments as the system gives them (the program first). Options with two dashes, and
// -h and -v, are the parser's; a single-dash word such as "-zentorLook bold" or a lone
// "-zentorHideNames" is a launch argument that overrides a setting for this run and is left
// to the settings. Other arguments (no dash) are ignored, as they always were.
CommandLineRequest read(const QStringList& arguments, const BundleInfo& bundle);

// The name messages begin with: the program's file name, "vantiro" when there is none.
QString programName(const QStringList& arguments);

// The arguments that remain for the option parser once the launch arguments are taken out.
QStringList parserArguments(const QStringList& arguments);

// The full help: usage, options, the launch switches and environment variables.
QString helpText(const QString& programName);

}  // namespace CommandLine

}  // namespace zentor
