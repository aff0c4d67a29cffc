// Crash-report scrubber benchmark: reports of 25 KB to 1 MB made of one repeated piece (plain
// words, credential-like tokens, a run of "eyJ" with no break, a run of one secret-like name),
// each scrubbed once. Prints the time per input byte at every size, and for every kind the
// ratio of the time per byte at 1 MB to that at 25 KB (aim: at most 2). The scrubber reads
// only the first 200000 characters, so past that size the time per input byte falls.

#include "ZentorCore/support/CrashReportScrubber.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Kind {
    const char* name;
    std::string piece;
};

std::string repeatedTo(const std::string& piece, std::size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size) text += piece;
    text.resize(size);
    return text;
}

// The fastest of a few runs, in nanoseconds per input byte.
double nanosecondsPerByte(const std::string& text, int runs) {
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        const Clock::time_point start = Clock::now();
        const std::string scrubbed = zentor::CrashReportScrubber::scrub(text, "/home/jane", "jane");
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        if (scrubbed.empty() && !text.empty()) std::printf("(empty result)\n");
        if (run == 0 || ns < best) best = ns;
    }
    return best / static_cast<double>(text.size());
}

}  // namespace

int main() {
    const std::vector<Kind> kinds = {
        {"repeated word", "backtrace "},
        {"tokens", "token=QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0NTY3 Bearer abc.def-ghi_jkl "},
        {"eyJ run", "eyJ"},
        {"secret-name run", "passwordkey"},
        {"address run", "jane.doe+x"},
    };
    const std::vector<std::size_t> sizes = {25'000, 50'000, 100'000, 200'000, 400'000, 1'000'000};

    std::printf("%-16s", "ns per byte");
    for (std::size_t size : sizes) std::printf("%11zu B", size);
    std::printf("   1 MB / 25 KB\n");
    for (const auto& kind : kinds) {
        std::printf("%-16s", kind.name);
        std::vector<double> perByte;
        for (std::size_t size : sizes) {
            perByte.push_back(nanosecondsPerByte(repeatedTo(kind.piece, size), size <= 100'000 ? 3 : 1));
            std::printf("%13.1f", perByte.back());
            std::fflush(stdout);
        }
        std::printf("%17.2f\n", perByte.back() / perByte.front());
    }
    return 0;
}
