#pragma once

#include <string>

namespace zentor {

// Holds Qt's messages back while the application object connects to the display. Without a
// display Qt would end the process through qFatal, an abort that the crash handler records
// as a crash and the next launch offers to send; under the guard the launch ends instead with
// one line on standard error and status 1. Once the guard goes, the messages held back are
// passed on as Qt would have written them. One guard at a time, on the main thread.
class DisplayGuard {
public:
    static constexpr int noDisplayExitCode = 1;

    // `program` names the program at the start of the line.
    explicit DisplayGuard(std::string program);
    ~DisplayGuard();

    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // "vantiro: No display was found. …" with its line end.
    static std::string noDisplayLine(const std::string& program);
};

}  // namespace zentor
