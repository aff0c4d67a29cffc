#pragma once

#include <string>
#include <string_view>

namespace zentor {

// The system log (syslog(3)): lines named by the bundle identifier, each starting with its
// category ("data: ...", "Files: ..."), so one app's lines can be picked out of the journal.
// Messages name files and outcomes, never secrets or what a user wrote.
enum class LogLevel { info, error };

void writeSystemLog(LogLevel level, std::string_view category, std::string_view message);

// The text of a line as it is written: "<category>: <message>".
std::string systemLogLine(std::string_view category, std::string_view message);

}  // namespace zentor
