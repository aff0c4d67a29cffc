#include "ZentorCore/platform/BackgroundFileWriter.h"

#include "ZentorCore/platform/SystemLog.h"
#include "ZentorCore/platform/ThreadSignalStack.h"

#include <algorithm>

namespace zentor {

namespace {

void logFailedWrite(const std::filesystem::path& file, const std::string& reason) {
    // Names the file, never what it holds.
    writeSystemLog(LogLevel::error, "Files", "could not write " + file.string() + ", kept to retry: " + reason);
}

}  // namespace

BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path file, Contents contents, AtomicWriteOptions options,
                                           Write write)
    : file_(std::move(file)),
      contents_(std::move(contents)),
      options_(options),
      write_(write ? std::move(write) : Write(&writeFileAtomically)) {
    thread_ = std::jthread([this](std::stop_token stop) {
        useAlternateSignalStack();
        run(stop);
    });
}

BackgroundFileWriter::~BackgroundFileWriter() {
    flush();
    thread_.request_stop();
    wake_.notify_all();
    // jthread joins on destruction.
}

void BackgroundFileWriter::changed() {
    {
        std::lock_guard lock(mutex_);
        ++changes_;
        due_ = true;
    }
    wake_.notify_all();
}

bool BackgroundFileWriter::flush() {
    std::unique_lock lock(mutex_);
    if (written_ == changes_) return true;
    // Also after a failed write, which would otherwise wait for the next change.
    due_ = true;
    const std::uint64_t target = changes_;
    const std::uint64_t startedBefore = attemptsStarted_;
    wake_.notify_all();
    // Every attempt started from here on covers the target: wait for the first of them.
    idle_.wait(lock, [&] { return written_ >= target || (attemptsFinished_ > startedBefore && lastFailed_); });
    return written_ >= target;
}

std::uint64_t BackgroundFileWriter::writesDone() const {
    std::lock_guard lock(mutex_);
    return writesDone_;
}

void BackgroundFileWriter::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, stop, [&] { return due_; });
        if (!due_) return;  // stopped with nothing to write
        due_ = false;
        const std::uint64_t covering = changes_;
        ++attemptsStarted_;
        lock.unlock();

        std::string failure;
        try {
            write_(file_, contents_(), options_);
        } catch (const std::exception& error) {
            failure = error.what();
            if (failure.empty()) failure = "unknown error";
        }

        lock.lock();
        ++attemptsFinished_;
        if (failure.empty()) {
            written_ = std::max(written_, covering);
            lastFailed_ = false;
            ++writesDone_;
        } else {
            // Kept: the next change, or a flush, writes the newest contents again.
            lastFailed_ = true;
            logFailedWrite(file_, failure);
        }
        idle_.notify_all();
    }
}

}  // namespace zentor
