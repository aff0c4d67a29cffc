#pragma once

#include "ZentorCore/platform/AtomicFile.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace zentor {

// Keeps one small file up to date from a thread of its own, so that callers who change what
// the file holds never wait for the disk.
//
// A caller changes its data and calls changed(), which returns at once. When idle, the
// writer starts a write straight away: it asks `contents` for the newest text and writes it
// atomically. Changes made while a write runs join the next write, so a burst of changes
// costs a few writes rather than one each, and writes happen in the order of the changes.
// A failed write is logged and kept: the next change, or flush(), tries again with the
// newest text, so nothing changed is lost while the file cannot be written.
class BackgroundFileWriter {
public:
    // Called on the writer's thread; it must lock whatever the caller's data needs.
    using Contents = std::function<std::string()>;
    // Writes one file; by default writeFileAtomically. Tests may count or fail writes.
    using Write = std::function<void(const std::filesystem::path&, std::string_view, const AtomicWriteOptions&)>;

    BackgroundFileWriter(std::filesystem::path file, Contents contents, AtomicWriteOptions options = {},
                         Write write = {});
    // Writes what is pending, then stops the thread.
    ~BackgroundFileWriter();

    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // The data changed; a write follows. Returns at once. Any thread.
    void changed();

    // Waits until everything changed so far is written, trying a failed write once more.
    // Returns whether the file now holds the newest contents. Any thread but the writer's.
    bool flush();

    const std::filesystem::path& file() const { return file_; }
    // Files written so far (successful writes only).
    std::uint64_t writesDone() const;

private:
    void run(std::stop_token stop);

    const std::filesystem::path file_;
    const Contents contents_;
    const AtomicWriteOptions options_;
    const Write write_;

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    // Bumped by every change; `written_` is the last change the file holds.
    std::uint64_t changes_ = 0;
    std::uint64_t written_ = 0;
    // A write is wanted: set by a change or a flush, taken by the writer.
    bool due_ = false;
    std::uint64_t attemptsStarted_ = 0;
    std::uint64_t attemptsFinished_ = 0;
    bool lastFailed_ = false;
    std::uint64_t writesDone_ = 0;
    std::jthread thread_;
};

}  // namespace zentor
