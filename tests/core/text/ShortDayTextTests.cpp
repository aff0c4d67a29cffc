#include "ZentorCore/text/ShortDayText.h"

#include <gtest/gtest.h>

#include <utility>

using namespace zentor;

namespace {

TEST(ShortDayText, DaysAndRanges) {
    const std::pair<const char*, const char*> dates[] = {
        {"2025-03-07", "7 Mar"}, {"2025-13-01", "2025-13-01"}, {"yesterday", "yesterday"}, {"2025-03", "2025-03"}};
    for (const auto& [day, expected] : dates) EXPECT_EQ(shortDayText(day), expected);
    EXPECT_EQ(shortDayRange("2025-03-01", "2025-03-07"), "1 Mar – 7 Mar");
}

}  // namespace
