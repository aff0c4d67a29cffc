#include "ZentorCore/platform/AtomicFile.h"

#include "ZentorCore/platform/NumberText.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zentor {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int error) { return std::strerror(error); }

// A temporary is named "." + the target's name + ".tmp-" + a random suffix of this alphabet.
constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr std::string_view kSuffixAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 10;

std::string randomSuffix() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    std::string out;
    for (std::size_t i = 0; i < kSuffixLength; ++i) out.push_back(kSuffixAlphabet[engine() % kSuffixAlphabet.size()]);
    return out;
}

fs::path temporaryPathFor(const fs::path& folder, const fs::path& target) {
    return folder / ("." + target.filename().string() + std::string(kTemporaryMarker) + randomSuffix());
}

bool isTemporaryName(std::string_view name) {
    // The leading dot, at least one character of the target's name, the marker, the suffix.
    if (name.size() < 2 + kTemporaryMarker.size() + kSuffixLength || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - kSuffixLength);
    const std::string_view marker =
        name.substr(name.size() - kSuffixLength - kTemporaryMarker.size(), kTemporaryMarker.size());
    return marker == kTemporaryMarker && suffix.find_first_not_of(kSuffixAlphabet) == std::string_view::npos;
}

void writeAll(int fd, std::string_view contents, const fs::path& path) {
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw FileError("Could not write " + path.string() + ": " + errnoText(errno));
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

namespace {

// Stale temporaries only come from writes killed in an earlier run (or another process), so one
// scan of a folder per run is enough; scanning on every write would list a cache folder again
// for each file saved into it.
void removeStaleTemporariesOnce(const fs::path& folder) {
    static std::mutex mutex;
    static std::set<std::string> cleaned;
    {
        std::lock_guard lock(mutex);
        if (!cleaned.insert(folder.lexically_normal().string()).second) return;
    }
    removeStaleTemporaries(folder);
}

}  // namespace

void createPrivateFolders(const fs::path& folder) {
    std::error_code ignored;
    if (folder.empty() || fs::exists(folder, ignored)) return;
    createPrivateFolders(folder.parent_path());
    // mkdir's mode only loses bits to the umask, and 0700 has none a sane umask takes.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        throw FileError("Could not create the folder " + folder.string() + ": " + errnoText(errno));
    }
}

void writeFileAtomically(const fs::path& path, std::string_view contents, const AtomicWriteOptions& options) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (options.createParents) createPrivateFolders(folder);

    removeStaleTemporariesOnce(folder);

    fs::path temporary = temporaryPathFor(folder, path);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(options.mode));
    if (fd < 0) throw FileError("Could not write " + path.string() + ": " + errnoText(errno));
    // open() gave the mode less the umask. A private mode is kept whole even under a umask that
    // takes the owner's bits; a wider one keeps only what the user's umask allows.
    if ((options.mode & 077) == 0) ::fchmod(fd, static_cast<mode_t>(options.mode));
    try {
        writeAll(fd, contents, path);
        if (::fsync(fd) != 0) throw FileError("Could not write " + path.string() + ": " + errnoText(errno));
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        throw FileError("Could not write " + path.string() + ": " + errnoText(error));
    }
    syncFolder(folder);
}

void removeStaleTemporaries(const fs::path& folder) {
    const auto now = fs::file_time_type::clock::now();
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return;
    // Stepping with an error code: a folder that fails to read halfway ends the clean-up
    // quietly instead of failing the write that asked for it.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& item = it->path();
        if (!isTemporaryName(item.filename().string())) continue;
        std::error_code itemError;
        if (!fs::is_regular_file(fs::symlink_status(item, itemError))) continue;
        const auto modified = fs::last_write_time(item, itemError);
        if (itemError || now - modified <= staleTemporaryAge) continue;
        fs::remove(item, itemError);
    }
}

std::optional<std::string> readFileIfExists(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("Could not read " + path.string() + ".");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw FileError("Could not read " + path.string() + ".");
    return buffer.str();
}

namespace {

// "<name>.unreadable-<unix seconds>", with "-<n>" added when that name is taken.
fs::path freeAsideName(const fs::path& path) {
    auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    fs::path target = path;
    target += ".unreadable-" + formatInt(seconds);
    for (int n = 1; fs::exists(target); ++n) {
        target = path;
        target += ".unreadable-" + formatInt(seconds) + "-" + formatInt(n);
    }
    return target;
}

// A file already set aside for `path` that holds exactly `contents`.
std::optional<fs::path> keptCopyOf(const fs::path& path, std::string_view contents) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = path.filename().string() + ".unreadable-";
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& item = it->path();
        if (!item.filename().string().starts_with(prefix)) continue;
        std::error_code itemError;
        if (!fs::is_regular_file(fs::symlink_status(item, itemError))) continue;
        if (fs::file_size(item, itemError) != contents.size() || itemError) continue;
        try {
            if (readFileIfExists(item) == contents) return item;
        } catch (const FileError&) {
            // An unreadable copy is no copy; another is made.
        }
    }
    return std::nullopt;
}

}  // namespace

fs::path moveAside(const fs::path& path) {
    const fs::path target = freeAsideName(path);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) throw FileError("Could not move " + path.string() + " aside: " + ec.message());
    return target;
}

fs::path copyAside(const fs::path& path, std::string_view contents) {
    if (auto kept = keptCopyOf(path, contents)) return *kept;
    const fs::path target = freeAsideName(path);
    writeFileAtomically(target, contents, AtomicWriteOptions{.createParents = false});
    return target;
}

}  // namespace zentor
