#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cstdint>
#include <limits>

using namespace zentor;

namespace {

// Money and counts follow the default locale; every case here reads English (United States).
class MetricFormatTest : public ::testing::Test {
    ScopedICULocale locale_{"en_US"};
};

Decimal metricDec(const char* text) { return *Decimal::parse(text); }

}  // namespace

TEST_F(MetricFormatTest, MoneyUsesTheLocaleCurrencyFormOnlyWithACode) {
    EXPECT_EQ(formatMoney(metricDec("1234.5"), std::string("USD")), "$1,234.50");
    EXPECT_EQ(formatMoney(metricDec("-1234.5"), std::string("USD")), "-$1,234.50");
    EXPECT_EQ(formatMoney(metricDec("1234.5"), std::nullopt), "1234.50");
    EXPECT_EQ(formatMoney(metricDec("1234.5"), std::string()), "1234.50");
    EXPECT_EQ(formatMoney(metricDec("-0.5"), std::nullopt), "-0.50");
}

TEST_F(MetricFormatTest, MoneyFormatsTheExactDecimalNotADouble) {
    // 17 significant digits do not survive a double; the text must keep every one.
    EXPECT_EQ(formatMoney(metricDec("123456789012345.67"), std::string("USD")), "$123,456,789,012,345.67");
}

TEST_F(MetricFormatTest, MoneyFollowsTheCurrentLocale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    std::string text = formatMoney(metricDec("1234.5"), std::string("EUR"));
    EXPECT_NE(text.find("1.234,50"), std::string::npos) << text;
    // Without a code the text stays locale-free.
    EXPECT_EQ(formatMoney(metricDec("1234.5"), std::nullopt), "1234.50");
}

TEST_F(MetricFormatTest, PercentDropsATrailingPointZero) {
    struct Case {
        double fraction;
        const char* text;
    };
    for (const Case& c : {Case{0.05, "5%"}, Case{0.123, "12.3%"}, Case{0.9996, "100%"}, Case{0.0004, "0%"},
                          Case{0.995, "99.5%"}, Case{1.0, "100%"}, Case{0.0, "0%"}}) {
        EXPECT_EQ(MetricFormat::percent(c.fraction), c.text) << c.fraction;
    }
}

TEST_F(MetricFormatTest, CompactScalesAboveEachStep) {
    struct Case {
        std::int64_t count;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{9'999, "9,999"}, Case{-9'999, "-9,999"}, Case{10'000, "10K"},
                          Case{12'345, "12.3K"}, Case{99'999, "100K"}, Case{999'500, "1000K"}, Case{999'999, "1000K"},
                          Case{1'000'000, "1M"}, Case{1'500'000, "1.5M"}, Case{2'500'000'000, "2.5B"},
                          Case{-12'345, "-12.3K"}, Case{15'000, "15K"}, Case{1'234'567, "1.23M"}}) {
        EXPECT_EQ(MetricFormat::compact(c.count), c.text) << c.count;
    }
}

TEST_F(MetricFormatTest, CompactOfTheExtremeCountsDoesNotOverflow) {
    EXPECT_EQ(MetricFormat::compact(std::numeric_limits<std::int64_t>::max()), "9223372037B");
    EXPECT_EQ(MetricFormat::compact(std::numeric_limits<std::int64_t>::min()), "-9223372037B");
}
