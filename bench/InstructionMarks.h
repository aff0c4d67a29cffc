#pragma once

// Instruction counts of single steps, for a machine too busy for wall-clock figures to mean
// much: run a benchmark under `valgrind --tool=callgrind`, and each step between stepStart()
// and stepDone(name) is written to its own callgrind dump, named for the step;
// `bench/callgrind-steps` lists the dumps' instruction counts. Outside valgrind, or without its
// headers, both calls do nothing.

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZENTOR_BENCH_CALLGRIND 1
#endif

#include <string>

namespace bench {

// Counting starts from zero here.
inline void stepStart() {
#ifdef ZENTOR_BENCH_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
}

// The instructions since stepStart() go to a dump named `name`.
inline void stepDone(const std::string& name) {
#ifdef ZENTOR_BENCH_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(name.c_str());
#else
    (void)name;
#endif
}

}  // namespace bench
