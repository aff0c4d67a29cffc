/*
 * Walks a folder and narrows its entries to this application's reports, with the cheap tests on
 * name, extension and date ahead of opening a file. The head of each file that passes goes to one
 * of two matchers, chosen by extension, which compare the identity written in it with the one
 * asked for. Failures on a single file drop that file alone, and sorting and cutting to the limit
 * come last.
 */
#include "ZentorCore/support/CrashReportScanner.h"

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/Folders.h"
#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "ZentorCore/platform/Unicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentor::CrashReportScanner {

namespace {

// Equal bytes settle it at once; otherwise the composed forms of both texts are compared.
bool sameText(std::string_view a, std::string_view b) { return a == b || composedText(a) == composedText(b); }

// stat follows symbolic links, so a link is judged by its target's date. Nothing is returned when
// the file has vanished since it was listed.
std::optional<TimePoint> modificationTime(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                                     std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// "a.b.IPS" gives "ips". A name without a dot, or ending in one, gives an empty text, which fails
// the extension test in find.
std::string lowercasedExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return asciiLowercased(std::string_view(name).substr(dot + 1));
}

// The result points into the caller's text and must not outlive it; a text of blanks alone gives
// an empty view.
std::string_view trimmedSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::filesystem::path defaultDirectory() { return diagnosticReportsFolder(BundleInfo::current().identifier); }

// A single read may return less than asked for, so reading goes on until the buffer is full or the
// file ends. The result can be longer than `maxBytes`, as one invalid byte becomes the three bytes
// of U+FFFD.
std::optional<std::string> readHead(const std::filesystem::path& file, std::size_t maxBytes) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    std::string bytes(maxBytes, '\0');
    std::size_t filled = 0;
    bool failed = false;
    while (filled < maxBytes) {
        const ssize_t got = ::read(descriptor, bytes.data() + filled, maxBytes - filled);
        if (got < 0) {
            // A signal interrupted the call before it read anything; this is no failure of the
            // file's.
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    if (failed || filled == 0) return std::nullopt;
    bytes.resize(filled);
    if (isValidUTF8(bytes)) return bytes;
    return toUTF8(toUnicode(bytes));  // invalid sequences, a cut last character too, become U+FFFD
}

bool isOwnIPS(std::string_view head, const std::string& bundleId, const std::string& processName) {
    // Without a line break the whole head is taken. A first line longer than the head arrives cut
    // short, fails to parse and is not ours.
    const std::string_view firstLine = head.substr(0, head.find('\n'));
    Json description;
    try {
        description = parseJSON(firstLine);
    } catch (const JSONDecodingError&) {
        return false;
    }
    if (!description.is_object()) return false;

    std::optional<std::string> reportType;
    // The type may be written as "309" or as 309; a value of another JSON type counts as absent.
    if (const Json* bugType = member(description, "bug_type")) {
        if (bugType->is_string())
            reportType = bugType->get<std::string>();
        else if (bugType->is_number_integer())
            reportType = formatInt(bugType->get<std::int64_t>());
    }
    if (reportType && *reportType != "309") return false;

    // A bundle id that is present decides alone: when it differs, the application name is not
    // consulted.
    if (auto reportBundle = decodePlainString(description, "bundleID")) return sameText(*reportBundle, bundleId);
    if (auto appName = decodePlainString(description, "app_name")) return sameText(*appName, processName);
    return false;
}

bool isOwnCrash(std::string_view head, const std::string& bundleId, const std::string& processName) {
    std::optional<std::string> identifier;
    std::optional<std::string> process;
    int linesSeen = 0;
    std::size_t start = 0;
    // `start` may equal the size, where the line is empty and skipped. The last line sets `start`
    // to size + 1, which ends the loop with or without a final line break.
    while (start <= head.size() && linesSeen < 40) {
        const auto end = std::min(head.find('\n', start), head.size());
        const std::string_view line = head.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        ++linesSeen;
        if (line.starts_with("Identifier:")) {
            identifier = std::string(trimmedSpacesAndTabs(line.substr(11)));
        } else if (line.starts_with("Process:")) {
            // "Process: Vantiro [4242]" leaves "Vantiro [4242]" here, and the cut at the first
            // space gives "Vantiro". An empty value clears a name found earlier.
            const std::string_view rest = trimmedSpacesAndTabs(line.substr(8));
            const auto firstWordEnd = rest.find(' ');
            process = rest.empty() ? std::nullopt : std::optional<std::string>(rest.substr(0, firstWordEnd));
        }
    }
    // An "Identifier:" with an empty value still counts as present, so the process name is not
    // tried.
    if (identifier) return sameText(*identifier, bundleId);
    if (process) return sameText(*process, processName);
    return false;
}

std::vector<CrashReportFile> find(const std::filesystem::path& folder, const std::string& bundleId,
                                  const std::string& processName, TimePoint since, const std::set<std::string>& handled,
                                  std::size_t limit) {
    std::vector<CrashReportFile> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return found;
    // The error code keeps the walk from throwing; when a step fails, the reports found so far are
    // still returned.
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        const std::string name = it->path().filename().string();
        if (handled.contains(name)) continue;
        const std::string extension = lowercasedExtension(name);
        if (extension != "ips" && extension != "crash") continue;
        const std::filesystem::path file = folder / name;
        const auto modified = modificationTime(file);
        if (!modified || *modified < since) continue;
        const auto head = readHead(file, headBytes);
        if (!head) continue;
        const bool own =
            extension == "ips" ? isOwnIPS(*head, bundleId, processName) : isOwnCrash(*head, bundleId, processName);
        if (own) found.push_back({file, name, *modified});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const CrashReportFile& a, const CrashReportFile& b) { return a.modified > b.modified; });
    // Cut only after sorting, so that the newest survive: of five reports with a limit of 3, the
    // two oldest are dropped and can be found again once the others are in `handled`.
    if (found.size() > limit) found.resize(limit);
    return found;
}

}  // namespace zentor::CrashReportScanner
