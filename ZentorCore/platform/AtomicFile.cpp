#include "ZentorCore/platform/AtomicFile.h"

#include "ZentorCore/platform/NumberText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace zentor {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int error) { return std::strerror(error); }

std::string randomSuffix() {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    const char* alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < 10; ++i) out.push_back(alphabet[engine() % 36]);
    return out;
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

void writeFileAtomically(const fs::path& path, std::string_view contents, const AtomicWriteOptions& options) {
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    if (options.createParents) {
        std::error_code ec;
        bool isPrivate = (options.mode & 0077) == 0;
        if (!fs::exists(folder, ec)) {
            fs::create_directories(folder, ec);
            if (ec) throw FileError("Could not create the folder " + folder.string() + ": " + ec.message());
            if (isPrivate) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        }
    }

    fs::path temporary = folder / ("." + path.filename().string() + ".tmp-" + randomSuffix());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(options.mode));
    if (fd < 0) throw FileError("Could not write " + path.string() + ": " + errnoText(errno));
    // The umask may have taken bits away from a public mode; a private mode stays private either way.
    ::fchmod(fd, static_cast<mode_t>(options.mode));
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

fs::path moveAside(const fs::path& path) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    fs::path target = path;
    target += ".unreadable-" + formatInt(seconds);
    for (int n = 1; fs::exists(target); ++n) {
        target = path;
        target += ".unreadable-" + formatInt(seconds) + "-" + formatInt(n);
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) throw FileError("Could not move " + path.string() + " aside: " + ec.message());
    return target;
}

}  // namespace zentor
