/*
 * Crashes forked children on purpose and reads back the report each one leaves. A child installs
 * the handler with a folder in a temporary directory, then faults, aborts, throws or overflows a
 * stack; the parent checks which signal ended it and then the report's permissions, name and text.
 * The children's exit codes 3, 4 and 5 mark a failed setup or a crash that did not end the
 * process, so neither can pass for the expected signal. The expected image line is worked out in
 * the parent and holds for the child because fork keeps the addresses.
 */
#include "ZentorCore/platform/ThreadSignalStack.h"
#include "ZentorCore/support/CrashHandler.h"
#include "ZentorCore/support/CrashReportScanner.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <regex>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace zentor {
namespace {

enum class CrashKind { segmentationFault, abort, uncaughtException, severalThreads, threadStackOverflow };

// Thrown as an exception's message, which may hold private data; the report must not contain it.
constexpr const char* crashSecret = "the secret message 7f3a";

// Not checked by -fsanitize=null, which would end the process with its own report before the
// fault the handler is there for.
__attribute__((no_sanitize("null"))) void faultOnNull() {
    // The pointer is volatile so that the compiler can't assume it is null, and the target is
    // volatile so that the store isn't dropped.
    volatile int* volatile target = nullptr;
    *target = 1;
}

// Recurses until the stack runs out; the frame's buffer makes each call take room.
int recurseWithoutEnd(int depth) {
    // At 512 bytes or more a call, a stack of 8 MB is gone after at most 16384 calls.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    // Gives the recursion a formal way out; depth starts at 0 and grows, so the stack runs out
    // long before this holds.
    if (depth < 0) return 0;
    // Reading the frame after the call keeps this from being a tail call, which could reuse one
    // frame and loop without using up the stack.
    return recurseWithoutEnd(depth + 1) + frame[0];
}

// Runs in the forked child of EXPECT_EXIT: installs the handler and crashes as asked.
void crashWithHandler(const std::filesystem::path& folder, CrashKind kind) {
    // A limit of zero keeps the deliberate crashes from leaving core files.
    const rlimit noCoreFile{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCoreFile);
    // _Exit skips destructors and exit handlers, which belong to the parent's copy of the test
    // process.
    if (!CrashHandler::install(folder, "Vantiro", "app.vantiro.Vantiro")) std::_Exit(3);
    switch (kind) {
        case CrashKind::segmentationFault: faultOnNull(); break;
        case CrashKind::abort: std::abort();
        // An exception that leaves a thread's function calls std::terminate, which aborts. On the
        // child's main thread the test framework could catch it first.
        case CrashKind::uncaughtException: std::thread([] { throw std::runtime_error(crashSecret); }).join(); break;
        case CrashKind::threadStackOverflow:
            std::thread([] {
                // A signal handler can't run on a stack that has just overflowed. The alternate
                // stack belongs to one thread, so this thread must set it up itself before it
                // recurses.
                useAlternateSignalStack();
                recurseWithoutEnd(0);
            }).join();
            break;
        case CrashKind::severalThreads: {
            // Holds the four threads until the last has arrived, so that their faults come close
            // together and compete to write the one report.
            std::latch start(4);
            std::vector<std::thread> threads;
            for (int i = 0; i < 4; ++i)
                threads.emplace_back([&start] {
                    start.arrive_and_wait();
                    faultOnNull();
                });
            for (auto& thread : threads) thread.join();
            break;
        }
    }
    // Reached when the crash did not end the process; an exit code fails the KilledBySignal check.
    std::_Exit(4);
}

// The line the report gives this executable among its binary images: where it was loaded, its
// build id as readelf reads it from the file, and its path.
std::string executableImageLine() {
    Dl_info info{};
    // Any function of this executable would do: dladdr finds the object around the address and
    // gives its load base.
    if (::dladdr(reinterpret_cast<void*>(&faultOnNull), &info) == 0) return "(no dladdr)";
    const std::string path = std::filesystem::read_symlink("/proc/self/exe").string();
    // Stays "none" when readelf can't run or prints no build id; the caller checks for that before
    // it relies on the line.
    std::string buildId = "none";
    if (FILE* readelf = ::popen(("readelf -n '" + path + "'").c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, readelf) != nullptr) {
            std::cmatch found;
            if (std::regex_search(line, found, std::regex(R"(Build ID: ([0-9a-f]+))"))) buildId = found.str(1);
        }
        ::pclose(readelf);
    }
    // "0x", 16 digits padded with zeros and the terminator take 19 bytes.
    char address[32];
    std::snprintf(address, sizeof address, "0x%016llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(info.dli_fbase)));
    return std::string(address) + " build-id " + buildId + " " + path + "\n";
}

// A file that can't be opened gives an empty string, so the text checks of the caller fail rather
// than this function.
std::string crashHandlerFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CrashHandlerReports, EachCrashEndsByItsSignalAndLeavesOneReport) {
    struct Case {
        const char* name;
        CrashKind kind;
        int signal;
        const char* signalLine;
    };
    const std::vector<Case> cases = {
        {"segmentation fault", CrashKind::segmentationFault, SIGSEGV, "Signal: SIGSEGV (11)\n"},
        {"abort", CrashKind::abort, SIGABRT, "Signal: SIGABRT (6)\n"},
        {"uncaught exception", CrashKind::uncaughtException, SIGABRT, "Signal: SIGABRT (6)\n"},
        {"four threads at once", CrashKind::severalThreads, SIGSEGV, "Signal: SIGSEGV (11)\n"},
        {"stack overflow on another thread", CrashKind::threadStackOverflow, SIGSEGV, "Signal: SIGSEGV (11)\n"},
    };
    // Taken before the fork, while the parent's load address is the one the child will inherit.
    const std::string imageLine = executableImageLine();
    ASSERT_EQ(imageLine.find("build-id none"), std::string::npos) << imageLine;
    // The "fast" style forks and goes straight on. The "threadsafe" style would start the
    // executable anew, where address randomization could make imageLine wrong.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto folder = dir / "DiagnosticReports";
        // The empty pattern accepts whatever the child prints to its error stream.
        EXPECT_EXIT(crashWithHandler(folder, c.kind), testing::KilledBySignal(c.signal), "");

        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].extension(), ".crash");

        struct stat info {};
        ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
        // The mask drops the file type bits and keeps the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u) << "the reports' folder";

        const std::string text = crashHandlerFileText(files[0]);
        EXPECT_EQ(text.rfind("Process: Vantiro [", 0), 0u) << text;
        EXPECT_NE(text.find("\nIdentifier: app.vantiro.Vantiro\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nDate/Time: 20"), std::string::npos) << text;
        // The file name and the Date/Time line carry the same moment, each in its own shape.
        const std::string fileName = files[0].filename().string();
        // The matches point into fileName, which must therefore be a named string that outlives
        // them.
        std::smatch moment;
        ASSERT_TRUE(std::regex_match(fileName, moment,
                                     std::regex(R"(Vantiro-(\d{4})-(\d{2})-(\d{2})-(\d{2})(\d{2})(\d{2})-\d+\.crash)")))
            << fileName;
        // A name with 2025-03-01-093005 must go with "2025-03-01 09:30:05 +0000", so both are in
        // UTC.
        const std::string dateLine = "\nDate/Time: " + moment.str(1) + "-" + moment.str(2) + "-" + moment.str(3) + " " +
                                     moment.str(4) + ":" + moment.str(5) + ":" + moment.str(6) + " +0000\n";
        EXPECT_NE(text.find(dateLine), std::string::npos) << text;
        EXPECT_NE(text.find(c.signalLine), std::string::npos) << text;
        const auto backtrace = text.find("\nBacktrace:\n");
        ASSERT_NE(backtrace, std::string::npos) << text;
        // The heading with its two line feeds is 12 characters, so more than 8 must follow it.
        EXPECT_GT(text.size(), backtrace + 20) << "the backtrace has frames";
        const auto images = text.find("\n\nBinary Images:\n", backtrace);
        ASSERT_NE(images, std::string::npos) << text;
        // imageLine ends in a line feed and one is put before it, so the whole line must match,
        // not a part of a longer one.
        EXPECT_NE(text.find("\n" + imageLine, images), std::string::npos) << imageLine << text;
        EXPECT_EQ(text.find(crashSecret), std::string::npos) << text;

        // The scanner must accept what the handler wrote. The epoch as the start time and an empty
        // handled set keep those two filters from hiding the report.
        const auto found = CrashReportScanner::find(folder, "app.vantiro.Vantiro", "Vantiro", TimePoint{}, {}, 3);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].url, files[0]);
    }
}

// Runs in the forked child: installs the handler, loads a library, notes the modules again
// when asked, and crashes.
void crashAfterLoading(const std::filesystem::path& folder, const char* library, bool note) {
    const rlimit noCoreFile{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCoreFile);
    if (!CrashHandler::install(folder, "Vantiro", "app.vantiro.Vantiro")) std::_Exit(3);
    // RTLD_NOW resolves the symbols at once, so a library that can't be used ends the child here
    // with its own code, before the crash.
    if (::dlopen(library, RTLD_NOW) == nullptr) std::_Exit(5);
    if (note) CrashHandler::noteLoadedModules();
    faultOnNull();
    std::_Exit(4);
}

// Runs the same crash with and without the note after loading. Without it the report must lack the
// library, which shows that the list comes from the last noting and not from the moment of the
// crash.
TEST(CrashHandlerReports, NamesTheLibrariesLoadedSinceItWasInstalledOnceNoted) {
    const char* library = "libexpat.so.1";
    // RTLD_NOLOAD gives a handle just when the library is already in the process. It would then be
    // listed from the install on, and the case without a note could not hold.
    if (::dlopen(library, RTLD_NOW | RTLD_NOLOAD) != nullptr) GTEST_SKIP() << library << " is loaded already";
    // The probe is closed again so that the children don't inherit the library as loaded.
    if (void* probe = ::dlopen(library, RTLD_LAZY | RTLD_LOCAL); probe == nullptr) {
        GTEST_SKIP() << library << " is not installed";
    } else {
        ::dlclose(probe);
    }
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const bool note : {false, true}) {
        SCOPED_TRACE(note ? "noted" : "not noted");
        TempDir dir;
        const auto folder = dir / "DiagnosticReports";
        EXPECT_EXIT(crashAfterLoading(folder, library, note), testing::KilledBySignal(SIGSEGV), "");
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
        ASSERT_EQ(files.size(), 1u);
        const std::string text = crashHandlerFileText(files[0]);
        const auto images = text.find("\n\nBinary Images:\n");
        ASSERT_NE(images, std::string::npos) << text;
        // Compares presence with note, so one line checks absence in the first round and presence
        // in the second.
        EXPECT_EQ(text.find("/libexpat.so", images) != std::string::npos, note) << text;
        EXPECT_NE(text.find("\n" + executableImageLine(), images), std::string::npos) << text;
    }
}

TEST(CrashHandlerReports, RefusesAFolderItCannotMake) {
    TempDir dir;
    // A regular file stands where a parent folder is needed, so making the folder fails even for
    // root.
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(CrashHandler::install(dir / "file" / "DiagnosticReports", "Vantiro", "app.vantiro.Vantiro"));
}

}  // namespace
}  // namespace zentor
