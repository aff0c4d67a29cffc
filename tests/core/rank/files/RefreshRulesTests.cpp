#include "FilesTestSupport.h"
#include "ZentorCore/rank/RefreshRules.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

using namespace zentor;
using namespace files_test;

TEST(RefreshPolicyTest, ShouldFetch) {
    EXPECT_TRUE(RefreshPolicy::shouldFetch(false, false, true));
    EXPECT_FALSE(RefreshPolicy::shouldFetch(true, false, true));
    EXPECT_FALSE(RefreshPolicy::shouldFetch(false, false, false));
    EXPECT_TRUE(RefreshPolicy::shouldFetch(true, true, false));
}

TEST(RefreshPolicyTest, ShouldAutoRefreshAtMostOncePerMaxAge) {
    const auto now = fixedNow();
    const auto maxAge = RefreshPolicy::rankMaxAge;
    struct Case {
        const char* name;
        std::chrono::system_clock::duration age;
        bool loading;
        std::optional<std::chrono::system_clock::duration> lastAttemptAgo;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"old, never tried", 25h, false, std::nullopt, true},
        {"old, tried 2 hours ago", 25h, false, 2h, false},
        {"old, tried a full max age ago", 25h, false, 24h, true},
        {"old but loading", 25h, true, std::nullopt, false},
        {"exactly max age", 24h, false, std::nullopt, false},
        {"just over max age", 24h + 1s, false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<TimePoint> last;
        if (c.lastAttemptAgo) last = now - *c.lastAttemptAgo;
        EXPECT_EQ(RefreshPolicy::shouldAutoRefresh(now - c.age, now, maxAge, c.loading, last), c.expected);
    }
    EXPECT_EQ(RefreshPolicy::campaignsMaxAge, std::chrono::hours(6));
}

TEST(RefreshConfirmationTest, Texts) {
    EXPECT_EQ(RefreshConfirmation::text(true), "Refreshed");
    EXPECT_EQ(RefreshConfirmation::text(false), "Refreshed \xC2\xB7 no changes");
    EXPECT_EQ(RefreshConfirmation::visibleSeconds, 4);
}

TEST(UpdatedLabelTest, TextAndStaleness) {
    // Mid-June: no daylight-saving change lies within three weeks in any zone.
    const auto now = day("2026-06-15") + 12h;
    struct Case {
        std::chrono::system_clock::duration ago;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {0s, "Updated just now"},          {59s, "Updated just now"},          {-2h, "Updated just now"},
        {60s, "Updated 1 minute ago"},     {2h + 5min, "Updated 2 hours ago"}, {3 * 24h + 1h, "Updated 3 days ago"},
        {15 * 24h, "Updated 2 weeks ago"},
    };
    // The sentence is English, so its phrase is too, whatever the user's locale.
    const icu::Locale before = icu::Locale::getDefault();
    for (const char* locale : {"en_US", "de_DE", "ja_JP"}) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(locale), status);
        ASSERT_TRUE(U_SUCCESS(status));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.expected);
            EXPECT_EQ(UpdatedLabel::text(now - c.ago, now), c.expected);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(before, status);

    EXPECT_FALSE(UpdatedLabel::isStale(now - 24h, now));
    EXPECT_TRUE(UpdatedLabel::isStale(now - 24h - 1s, now));
}
