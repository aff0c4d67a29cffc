#include "ZentorCore/platform/SystemLog.h"

#include "ZentorCore/platform/BundleInfo.h"

#include <syslog.h>

namespace zentor {

namespace {

// Opens the log once per process. openlog keeps the pointer to its name, so the name lives as
// long as the process does.
struct OpenedLog {
    std::string ident = BundleInfo::current().identifier;
    OpenedLog() { openlog(ident.c_str(), LOG_PID, LOG_USER); }
};

int priority(LogLevel level) { return level == LogLevel::error ? LOG_ERR : LOG_INFO; }

}  // namespace

std::string systemLogLine(std::string_view category, std::string_view message) {
    std::string line(category);
    line += ": ";
    line += message;
    return line;
}

void writeSystemLog(LogLevel level, std::string_view category, std::string_view message) {
    static const OpenedLog opened;
    // The line is an argument, never the format: a "%" in a path must not be read as one.
    syslog(priority(level), "%s", systemLogLine(category, message).c_str());
}

}  // namespace zentor
