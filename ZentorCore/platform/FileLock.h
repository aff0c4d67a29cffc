#pragma once

#include <filesystem>

namespace zentor {

// An exclusive advisory lock (flock) on a file, held from construction to destruction. Other
// processes, and other open descriptions of the file in this one, wait for it. The file is
// created (mode 0600) when missing and left in place. When it cannot be opened the lock is
// not held: `held()` says so and the caller goes on without it.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace zentor
