/*
 * Writes small files and checks that reading a report's text gives back valid UTF-8 byte for byte,
 * and no value when the file is missing or holds invalid bytes.
 */
#include "ZentorCore/support/CrashReportRun.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zentor {
namespace {

TEST(CrashReportRunRead, WholeUTF8TextElseNothing) {
    TempDir dir;
    struct Case {
        const char* name;
        std::optional<std::string> contents;  // nothing: no such file
        std::optional<std::string> expected;
    };
    // An empty report is still a report: it gives an empty string, which is not equal to nullopt.
    // One bad sequence rejects the whole text, including the valid line before it.
    const std::vector<Case> cases = {
        {"whole.crash", std::string("Process: Vantiro [42]\n\xC3\xA9t\xC3\xA9\n"),
         std::string("Process: Vantiro [42]\n\xC3\xA9t\xC3\xA9\n")},
        {"empty.crash", std::string(), std::string()},
        {"garbled.crash", std::string("Backtrace:\n\xff\xfe\n"), std::nullopt},
        {"missing.crash", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        if (c.contents) std::ofstream(path, std::ios::binary) << *c.contents;
        EXPECT_EQ(CrashReportRun::readReportText(path), c.expected);
    }
}

}  // namespace
}  // namespace zentor
