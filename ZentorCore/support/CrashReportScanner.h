#pragma once

#include "ZentorCore/platform/Clock.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// One crash report of this application found in the diagnostic-reports folder.
struct CrashReportFile {
    std::filesystem::path url;  // the folder with the name appended
    std::string name;           // identifies the report in the support bookkeeping
    TimePoint modified;

    friend bool operator==(const CrashReportFile&, const CrashReportFile&) = default;
};

// Picks this application's own reports among those in a folder. Two formats occur: ".ips"
// (a first line of JSON describing the report) and ".crash" (plain "Name: value" header
// lines). Only the first 16384 bytes of a candidate are read to judge it.
namespace CrashReportScanner {

inline constexpr std::size_t headBytes = 16384;

// Where the crash handler writes: diagnosticReportsFolder of this application.
std::filesystem::path defaultDirectory();

// The reports in `folder` (not its subfolders) named "*.ips" or "*.crash" (any case), not in
// `handled`, modified at or after `since`, whose head names this application; newest first
// (equal dates keep the listing order), at most `limit`. Never fails: whatever cannot be read
// is left out.
std::vector<CrashReportFile> find(const std::filesystem::path& folder, const std::string& bundleId,
                                  const std::string& processName, TimePoint since, const std::set<std::string>& handled,
                                  std::size_t limit);

// Up to `maxBytes` from the start of the file as UTF-8, invalid sequences replaced by U+FFFD;
// nothing when it cannot be opened or read or is empty.
std::optional<std::string> readHead(const std::filesystem::path& file, std::size_t maxBytes);

// An ips head is ours when its first line is a JSON object whose "bug_type" (if any) is 309 and
// whose "bundleID" equals `bundleId` or, lacking a "bundleID", whose "app_name" equals `processName`.
bool isOwnIPS(std::string_view head, const std::string& bundleId, const std::string& processName);

// A crash head is ours when, among its first 40 non-empty lines, the last "Identifier:" equals
// `bundleId` or, lacking one, the first word of the last "Process:" equals `processName`.
bool isOwnCrash(std::string_view head, const std::string& bundleId, const std::string& processName);

}  // namespace CrashReportScanner

}  // namespace zentor
