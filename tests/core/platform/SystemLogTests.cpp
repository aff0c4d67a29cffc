#include "ZentorCore/platform/SystemLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentor {
namespace {

TEST(SystemLog, TheCategoryStartsTheLine) {
    struct Case {
        std::string category;
        std::string message;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"data", "saved-data version: upToDate(1)", "data: saved-data version: upToDate(1)"},
        {"Files", "could not write /tmp/a b.json, kept to retry: disk full",
         "Files: could not write /tmp/a b.json, kept to retry: disk full"},
        {"data", "", "data: "},
        {"Files", "100% %s %n", "Files: 100% %s %n"},
    };
    for (const Case& c : cases) EXPECT_EQ(systemLogLine(c.category, c.message), c.line);
}

}  // namespace
}  // namespace zentor
