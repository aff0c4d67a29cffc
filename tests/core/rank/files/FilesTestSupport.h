/*
 * Shared helpers for the file tests: fixed dates, and whole-file reading, writing and dating.
 */
#pragma once

#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"
#include "helpers/ScopedEnv.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace files_test {

using namespace std::chrono_literals;

// The parse result is dereferenced unchecked, so the text must be a valid day.
inline zentor::TimePoint day(const char* text) { return *zentor::Days::parse(text); }

// A whole-second instant, so file times and saved dates compare exactly.
inline zentor::TimePoint fixedNow() { return day("2026-03-10") + 13h + 7min; }

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so a later setModified is not
    // undone by a delayed flush.
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The file must exist already, or last_write_time throws.
inline void setModified(const std::filesystem::path& file, zentor::TimePoint when) {
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(when));
}

}  // namespace files_test
