/*
 * Checks that numbers are written and read the same way whatever the locale, that parsing takes
 * whole texts only, and that doubles outside the 64-bit range are not turned into integers.
 */
#include "ZentorCore/platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace zentor;

TEST(NumberText, WritesTheSameUnderAGermanLocale) {
    // The application sets the user's locale; number text must not follow it.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    std::string saved = previous ? previous : "C";
    bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(formatFixed(1.5, 2), "1.50");
    EXPECT_EQ(formatShortest(0.25), "0.25");
    EXPECT_EQ(parseDouble("1.5"), 1.5);
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are non-fatal, so this line is reached even when they fail.
    std::setlocale(LC_ALL, saved.c_str());
    if (!german) GTEST_LOG_(INFO) << "de_DE.UTF-8 not installed; checked under the current locale only";
}

TEST(NumberText, Formats) {
    EXPECT_EQ(formatInt(-42), "-42");
    EXPECT_EQ(formatShortest(12.5), "12.5");
    EXPECT_EQ(formatShortest(1e-05), "1e-05");
    EXPECT_EQ(formatFixed(2.5, 2), "2.50");
    // The double nearest to 1.005 is slightly below it, so it rounds down.
    EXPECT_EQ(formatFixed(1.005, 2), "1.00");
    EXPECT_EQ(formatFixed(3.14159, 0), "3");
    EXPECT_EQ(padLeft("1.23", 7), "   1.23");
    EXPECT_EQ(padLeft("12345678", 7), "12345678");
}

TEST(NumberText, ParsesWholeTextsOnly) {
    // An empty optional means the text is refused. The last row is one more than the largest
    // 64-bit integer: parseInt refuses it instead of clamping, while parseDouble reads it.
    struct Case {
        const char* text;
        std::optional<std::int64_t> integer;
        std::optional<double> number;
    };
    for (const Case& c : std::vector<Case>{
             {"7", 7, 7.0},
             {"+7", 7, 7.0},
             {"-7", -7, -7.0},
             {"3.5", std::nullopt, 3.5},
             {"1e3", std::nullopt, 1000.0},
             {" 7", std::nullopt, std::nullopt},
             {"7 ", std::nullopt, std::nullopt},
             {"", std::nullopt, std::nullopt},
             {"+-1", std::nullopt, std::nullopt},
             {"1,5", std::nullopt, std::nullopt},
             {"9223372036854775808", std::nullopt, 9223372036854775808.0},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseInt(c.text), c.integer);
        EXPECT_EQ(parseDouble(c.text), c.number);
    }
    EXPECT_EQ(parseLeadingDouble("12.5 USD"), 12.5);
    EXPECT_EQ(parseLeadingDouble("USD"), std::nullopt);
}

TEST(NumberText, TruncationRangeChecks) {
    EXPECT_EQ(truncatedToInt(3.9), 3);
    EXPECT_EQ(truncatedToInt(-3.9), -3);
    // This is 2^63, one past the largest integer, while -2^63 below is exactly the smallest and
    // still fits.
    EXPECT_EQ(truncatedToInt(9223372036854775808.0), std::nullopt);
    EXPECT_EQ(truncatedToInt(-9223372036854775808.0), INT64_MIN);
    EXPECT_EQ(truncatedToInt(NAN), std::nullopt);
    EXPECT_EQ(truncatedToInt(INFINITY), std::nullopt);
}
