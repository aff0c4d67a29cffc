#include "ZentorCore/support/CrashHandler.h"

#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/support/LoadedModules.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

namespace zentor::CrashHandler {

namespace {

constexpr int handledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// Everything the handler reads, filled in by install() so that the handler only copies bytes.
struct Prepared {
    char folder[2048] = {};
    char fileStem[128] = {};        // the process name made safe for a file name
    char processLine[512] = {};     // "Process: Vantiro ["
    char identifierLine[512] = {};  // "]\nIdentifier: app.vantiro.Vantiro\n"
};

// "\nBinary Images:\n" and a line per loaded module. Two of them, so that a new list is
// written beside the one a crash may be reading and then put in its place at once.
struct ModuleList {
    char text[32768] = {};
    std::size_t size = 0;
};

Prepared prepared;
ModuleList moduleLists[2];
std::atomic<int> shownModules{0};
static_assert(std::atomic<int>::is_always_lock_free);
std::mutex refreshing;
std::atomic<bool> installed{false};
// The thread id of the first thread that crashed; 0 while none has.
std::atomic<pid_t> crashingThread{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

// A stack of its own, so that a stack overflow can still be reported.
constexpr std::size_t alternateStackSize = 64 * 1024;
alignas(16) char alternateStack[alternateStackSize];

// A fixed buffer on the handler's stack; text that does not fit is cut.
template <std::size_t Capacity>
struct Text {
    char data[Capacity];
    std::size_t size = 0;

    void append(const char* text) {
        while (*text != '\0' && size + 1 < Capacity) data[size++] = *text++;
        data[size] = '\0';
    }
    // `value` in decimal, padded with zeros to at least `width` digits.
    void appendNumber(std::uint64_t value, int width = 1) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < 24);
        while (count < width && count < 24) digits[count++] = '0';
        while (count > 0 && size + 1 < Capacity) data[size++] = digits[--count];
        data[size] = '\0';
    }
};

// The UTC calendar date and time of `seconds` since 1970, by integer arithmetic only (gmtime
// is not safe in a signal handler). The date algorithm is the proleptic Gregorian one of
// Howard Hinnant's "civil_from_days".
struct CivilTime {
    std::int64_t year;
    unsigned month, day, hour, minute, second;
};

CivilTime civilTime(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year,
            month,
            day,
            static_cast<unsigned>(rest / 3600),
            static_cast<unsigned>(rest % 3600 / 60),
            static_cast<unsigned>(rest % 60)};
}

// "YYYY-MM-DD", `between`, then hours, minutes and seconds joined by `timeSeparator`.
template <std::size_t Capacity>
void appendDateTime(Text<Capacity>& text, const CivilTime& time, const char* between, const char* timeSeparator) {
    text.appendNumber(static_cast<std::uint64_t>(time.year), 4);
    text.append("-");
    text.appendNumber(time.month, 2);
    text.append("-");
    text.appendNumber(time.day, 2);
    text.append(between);
    text.appendNumber(time.hour, 2);
    text.append(timeSeparator);
    text.appendNumber(time.minute, 2);
    text.append(timeSeparator);
    text.appendNumber(time.second, 2);
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        case SIGTRAP: return "SIGTRAP";
        default: return "signal";
    }
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void writeReport(int signal) {
    const int savedErrno = errno;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const CivilTime time = civilTime(now.tv_sec);
    const auto pid = static_cast<std::uint64_t>(::getpid());

    // <folder>/<name>-YYYY-MM-DD-HHMMSS-<pid>.crash, written under a name the scanner skips and
    // renamed when complete, so that it never reads half a report.
    Text<2400> path;
    path.append(prepared.folder);
    path.append("/");
    path.append(prepared.fileStem);
    path.append("-");
    appendDateTime(path, time, "-", "");
    path.append("-");
    path.appendNumber(pid);
    path.append(".crash");
    Text<2400> partPath = path;
    partPath.append(".part");

    const int fd = ::open(partPath.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        errno = savedErrno;
        return;
    }

    Text<1400> header;
    header.append(prepared.processLine);
    header.appendNumber(pid);
    header.append(prepared.identifierLine);
    header.append("Date/Time: ");
    appendDateTime(header, time, " ", ":");
    header.append(" +0000\nSignal: ");
    header.append(signalName(signal));
    header.append(" (");
    header.appendNumber(static_cast<std::uint64_t>(signal));
    header.append(")\n\nBacktrace:\n");
    writeAll(fd, header.data, header.size);

    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    const ModuleList& modules = moduleLists[shownModules.load(std::memory_order_acquire)];
    writeAll(fd, modules.text, modules.size);

    ::fsync(fd);
    ::close(fd);
    ::rename(partPath.data, path.data);
    errno = savedErrno;
}

// Puts back the default action and raises the signal again. It stays pending while the handler
// runs (the handler blocks it) and ends the process as soon as the handler returns; a fault
// that repeats on return ends it the same way.
void endBySignal(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void onCrash(int signal, siginfo_t*, void*) {
    const pid_t self = ::gettid();
    pid_t first = 0;
    if (!crashingThread.compare_exchange_strong(first, self)) {
        // The writing thread itself failed again: end without a report.
        if (first == self) {
            endBySignal(signal);
            return;
        }
        // Another thread is writing the one report; the process ends when it is done.
        for (;;) ::pause();
    }
    writeReport(signal);
    endBySignal(signal);
}

template <std::size_t N>
bool copyInto(char (&target)[N], const std::string& text) {
    if (text.size() + 1 > N) return false;
    std::memcpy(target, text.c_str(), text.size() + 1);
    return true;
}

// The binary-images section, cut after the last whole line that fits, written into the list
// not shown and then shown.
void prepareModules() {
    const std::lock_guard lock(refreshing);
    ModuleList& next = moduleLists[1 - shownModules.load()];
    std::string text = "\nBinary Images:\n" + LoadedModules::describe();
    if (text.size() > sizeof next.text) text.resize(text.rfind('\n', sizeof next.text - 1) + 1);
    std::memcpy(next.text, text.data(), text.size());
    next.size = text.size();
    shownModules.store(static_cast<int>(&next - moduleLists), std::memory_order_release);
}

// Letters, digits, ".", "_" and "-" stay; anything else in a file name becomes "_".
std::string fileStemFor(const std::string& processName) {
    std::string stem;
    for (char c : processName.substr(0, 64)) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        stem += safe ? c : '_';
    }
    return stem.empty() || stem[0] == '.' ? "crash" + stem : stem;
}

}  // namespace

bool install(const std::filesystem::path& folder, const std::string& processName, const std::string& bundleId) {
    if (installed.load()) return true;

    // Reports name what the application was doing: their folder is the user's alone.
    try {
        createPrivateFolders(folder);
    } catch (const FileError&) {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return false;

    if (!copyInto(prepared.folder, folder.string()) || !copyInto(prepared.fileStem, fileStemFor(processName)) ||
        !copyInto(prepared.processLine, "Process: " + processName + " [") ||
        !copyInto(prepared.identifierLine, "]\nIdentifier: " + bundleId + "\n"))
        return false;

    prepareModules();

    // The first backtrace() loads the unwinder, which allocates; do it now rather than in the
    // handler.
    void* frame = nullptr;
    ::backtrace(&frame, 1);

    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = alternateStackSize;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    ::sigemptyset(&action.sa_mask);
    // While one report is written, no other crash signal interrupts it on this thread.
    for (int signal : handledSignals) ::sigaddset(&action.sa_mask, signal);
    for (int signal : handledSignals) ::sigaction(signal, &action, nullptr);

    installed.store(true);
    return true;
}

void noteLoadedModules() {
    if (installed.load()) prepareModules();
}

}  // namespace zentor::CrashHandler
