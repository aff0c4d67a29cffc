// Settings-write benchmark: a defaults file holding the names, icon addresses and bundle
// identifiers of 300 apps plus the settings, then 1,000 stepper changes in a burst and a
// flush. Prints, side by side, the caller's time when every change rewrites the file
// atomically on the caller's thread and when the background writer takes the writes, the
// files each way writes, and the ratio of the two caller times (writer / per change). The two
// ways take turns three times; times are medians, the ratio the median of the rounds' ratios
// with its spread.

#include "SideBySide.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace zentor;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int appCount = 300;
constexpr int changeCount = 1000;
constexpr int rounds = 3;

nlohmann::json startingContents() {
    nlohmann::json names = nlohmann::json::object();
    nlohmann::json icons = nlohmann::json::object();
    nlohmann::json bundles = nlohmann::json::object();
    for (int i = 0; i < appCount; ++i) {
        const std::string id = formatInt(1'400'000'000 + i * 7919);
        names[id] = "Example App Number " + formatInt(i) + " – Photo & Video Editor";
        icons[id] = "https://is1-ssl.mzstatic.com/image/thumb/Purple116/v4/aa/bb/cc/" + id +
                    "/AppIcon-0-0-1x_U007emarketing-0-7-0-85-220.png/100x100bb.jpg";
        bundles[id] = "com.example.app" + formatInt(i);
    }
    return {{"appNames", names},           {"appIcons", icons},
            {"appBundleIds", bundles},     {"rules.targetRank", 1},
            {"rules.lowSharePercent", 50}, {"rules.minPopularity", 1},
            {"raise.stepPercent", 10},     {"raise.maxIncreasePercent", 30},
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
    auto perChange = [&] {
        nlohmann::json values = startingContents();
        writeFileAtomically(perChangeFile, text);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < changeCount; ++i) {
            const auto [key, value] = change(i);
            values[key] = value;
            writeFileAtomically(perChangeFile, values.dump(2) + "\n");
        }
        return millisecondsSince(start);
    };

    // With the writer: the caller only updates memory; the writer writes the newest contents.
    const fs::path writerFile = folder / "writer.json";
    std::vector<double> flushMs;
    std::uint64_t writerFiles = 0;
    auto withWriter = [&] {
        writeFileAtomically(writerFile, text);
        JsonFileDefaults defaults(writerFile);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < changeCount; ++i) {
            const auto [key, value] = change(i);
            defaults.set(key, value);
        }
        const double callerMs = millisecondsSince(start);
        const Clock::time_point flushStart = Clock::now();
        if (!defaults.flush()) std::fprintf(stderr, "flush failed\n");
        flushMs.push_back(millisecondsSince(flushStart));
        writerFiles = defaults.writesDone();
        return callerMs;
    };

    std::vector<double> perChangeMs, writerMs, ratios;
    for (int round = 0; round < rounds; ++round) {
        perChangeMs.push_back(perChange());
        writerMs.push_back(withWriter());
        ratios.push_back(perChangeMs.back() > 0 ? writerMs.back() / perChangeMs.back() : 0.0);
    }
    const bool same = readFileIfExists(perChangeFile) == readFileIfExists(writerFile);

    std::printf("defaults file: %zu bytes, %d apps, %d stepper changes\n", text.size(), appCount, changeCount);
    std::printf("per change:    caller %s, files written %d\n", bench::medianWithSpread(perChangeMs, 1, " ms").c_str(),
                changeCount);
    std::printf("writer:        caller %s (then flush %.1f ms), files written %llu\n",
                bench::medianWithSpread(writerMs, 2, " ms").c_str(), bench::median(flushMs),
                static_cast<unsigned long long>(writerFiles));
    std::printf("same final file: %s\n", same ? "yes" : "NO");
    std::printf("ratio (writer / per change, caller time): %s\n", bench::medianWithSpread(ratios, 4).c_str());

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return same ? 0 : 1;
}
