// Settings-write benchmark: a defaults file holding the names, icon addresses and bundle
// identifiers of 300 apps plus the settings, then 1,000 stepper changes in a burst and a
// flush. Prints, side by side, the caller's time when every change rewrites the file
// atomically on the caller's thread and when the background writer takes the writes, the
// files each way writes, and the ratio of the two caller times (writer / per change).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/UserDefaults.h"

namespace {

using namespace zentor;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int appCount = 300;
constexpr int changeCount = 1000;

nlohmann::json startingContents() {
    nlohmann::json names = nlohmann::json::object();
    nlohmann::json icons = nlohmann::json::object();
    nlohmann::json bundles = nlohmann::json::object();
    for (int i = 0; i < appCount; ++i) {
        const std::string id = formatInt(1'400'000'000 + i * 7919);
        names[id] = "Example App Number " + formatInt(i) + " – Photo & Video Editor";
        icons[id] = "https://is1-ssl.mzstatic.com/image/thumb/Purple116/v4/aa/bb/cc/" + id + "/AppIcon-0-0-1x_U007emarketing-0-7-0-85-220.png/100x100bb.jpg";
        bundles[id] = "com.example.app" + formatInt(i);
    }
    return {{"appNames", names},
            {"appIcons", icons},
            {"appBundleIds", bundles},
            {"rules.targetRank", 1},
            {"rules.lowSharePercent", 50},
            {"rules.minPopularity", 1},
            {"raise.stepPercent", 10},
            {"raise.maxIncreasePercent", 30},
            {"zentorLookChoice", "calm"}};
}

// The i-th stepper change: the five steppers in turn, each within its range.
std::pair<const char*, int> change(int i) {
    static const char* const keys[] = {"rules.targetRank", "rules.lowSharePercent", "rules.minPopularity",
                                       "raise.stepPercent", "raise.maxIncreasePercent"};
    return {keys[i % 5], 1 + i % 10};
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("vantiro-defaults-bench-" + formatInt(::getpid()));
    fs::create_directories(folder);
    const std::string text = startingContents().dump(2);

    // Today: every change rewrites and fsyncs the whole file on the caller's thread.
    const fs::path perChangeFile = folder / "per-change.json";
    nlohmann::json values = startingContents();
    writeFileAtomically(perChangeFile, text);
    const Clock::time_point perChangeStart = Clock::now();
    for (int i = 0; i < changeCount; ++i) {
        const auto [key, value] = change(i);
        values[key] = value;
        writeFileAtomically(perChangeFile, values.dump(2) + "\n");
    }
    const double perChangeMs = millisecondsSince(perChangeStart);

    // With the writer: the caller only updates memory; the writer writes the newest contents.
    const fs::path writerFile = folder / "writer.json";
    writeFileAtomically(writerFile, text);
    double writerMs = 0;
    double flushMs = 0;
    std::uint64_t writerFiles = 0;
    {
        JsonFileDefaults defaults(writerFile);
        const Clock::time_point writerStart = Clock::now();
        for (int i = 0; i < changeCount; ++i) {
            const auto [key, value] = change(i);
            defaults.set(key, value);
        }
        writerMs = millisecondsSince(writerStart);
        const Clock::time_point flushStart = Clock::now();
        if (!defaults.flush()) std::fprintf(stderr, "flush failed\n");
        flushMs = millisecondsSince(flushStart);
        writerFiles = defaults.writesDone();
    }
    const bool same = readFileIfExists(perChangeFile) == readFileIfExists(writerFile);

    std::printf("defaults file: %zu bytes, %d apps, %d stepper changes\n", text.size(), appCount, changeCount);
    std::printf("per change:    caller %.1f ms, files written %d\n", perChangeMs, changeCount);
    std::printf("writer:        caller %.2f ms (then flush %.1f ms), files written %llu\n", writerMs, flushMs,
                static_cast<unsigned long long>(writerFiles));
    std::printf("same final file: %s\n", same ? "yes" : "NO");
    std::printf("ratio (writer / per change, caller time): %.4f\n", perChangeMs > 0 ? writerMs / perChangeMs : 0.0);

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return same ? 0 : 1;
}
