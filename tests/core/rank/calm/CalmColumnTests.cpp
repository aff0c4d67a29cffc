#include "ZentorCore/rank/CalmColumn.h"
#include "ZentorCore/rank/CountryMatchText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

std::string calmFitNames(const CalmColumns::Fit& fit) { return CalmColumns::identity(fit.shown, false); }

const std::string calmFixed = "keyword,verdict,rank,share,spend,bid";

TEST(CalmColumnFit, DropsOptionalColumnsInOrderAtEachThreshold) {
    struct Case {
        double width;
        int hidden;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {0, 7, calmFixed},
        {1049, 7, calmFixed},
        {1050, 6, "keyword,verdict,rank,share,impressions,spend,bid"},
        {1100, 6, "keyword,verdict,rank,share,impressions,spend,bid"},
        {1116, 6, "keyword,verdict,rank,share,impressions,spend,bid"},
        {1117, 5, "keyword,verdict,rank,share,impressions,installs,spend,bid"},
        {1178, 5, "keyword,verdict,rank,share,impressions,installs,spend,bid"},
        {1179, 4, "keyword,verdict,rank,share,impressions,taps,installs,spend,bid"},
        {1261, 3, "keyword,verdict,rank,share,popularity,impressions,taps,installs,spend,bid"},
        {1347, 3, "keyword,verdict,rank,share,popularity,impressions,taps,installs,spend,bid"},
        {1348, 2, "keyword,verdict,rank,share,popularity,impressions,taps,installs,spend,bid,suggested"},
        {1500, 1, "keyword,verdict,rank,share,popularity,impressions,taps,installs,spend,bid,suggested,campaign"},
        {1651, 1, "keyword,verdict,rank,share,popularity,impressions,taps,installs,spend,bid,suggested,campaign"},
        {1652, 0,
         "keyword,verdict,rank,share,popularity,impressions,taps,installs,spend,bid,suggested,campaign,adGroup"},
        {4000, 0,
         "keyword,verdict,rank,share,popularity,impressions,taps,installs,spend,bid,suggested,campaign,adGroup"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto fit = CalmColumns::fit(c.width);
        EXPECT_EQ(fit.hidden, c.hidden);
        EXPECT_EQ(calmFitNames(fit), c.shown);
    }
}

TEST(CalmColumnFit, WidthsOfAllAndOfTheFixedColumns) {
    EXPECT_EQ(CalmColumns::totalWidth({CalmColumns::all.begin(), CalmColumns::all.end()}), 1596);
    EXPECT_EQ(CalmColumns::totalWidth(CalmColumns::fit(0).shown), 897);
    EXPECT_EQ(CalmColumns::totalWidth({}), 0);
}

TEST(CalmColumnFit, TableOfColumns) {
    EXPECT_EQ(CalmColumns::title(CalmColumn::adGroup), "Ad group");
    EXPECT_EQ(CalmColumns::rawValue(CalmColumn::adGroup), "adGroup");
    EXPECT_EQ(CalmColumns::parse("adGroup"), CalmColumn::adGroup);
    EXPECT_EQ(CalmColumns::parse("AdGroup"), std::nullopt);
    EXPECT_EQ(CalmColumns::minimumWidth(CalmColumn::keyword), 180);
    EXPECT_EQ(CalmColumns::idealWidth(CalmColumn::verdict), 130);
    EXPECT_EQ(CalmColumns::dropOrder(CalmColumn::impressions), 6);
    EXPECT_EQ(CalmColumns::dropOrder(CalmColumn::spend), std::nullopt);
    EXPECT_EQ(CalmColumns::sortKey(CalmColumn::suggested), KeywordSortKey::suggested);
    for (CalmColumn column : CalmColumns::all) {
        EXPECT_EQ(CalmColumns::parse(CalmColumns::rawValue(column)), column);
        EXPECT_LE(CalmColumns::minimumWidth(column), CalmColumns::idealWidth(column));
    }
}

TEST(CalmColumnFit, ANarrowTableTakesFromTheOtherColumnsBeforeTheKeyword) {
    // keyword, verdict, rank, share, spend, bid: ideal 825 in all, minimum 710.
    const auto fixed = CalmColumns::fit(0).shown;
    struct Case {
        double available;
        std::vector<int> widths;
    };
    const std::vector<Case> cases = {
        {900, {200, 130, 150, 140, 65, 140}},
        {825, {200, 130, 150, 140, 65, 140}},
        // 40 short: verdict and bid give in proportion to their room (40 each); the spend's
        // amounts keep their width.
        {785, {200, 110, 150, 140, 65, 120}},
        // 80 short: verdict and bid are at their minimums, the keyword is whole.
        {745, {200, 90, 150, 140, 65, 100}},
        {720, {175, 90, 150, 140, 65, 100}},
        // Narrower than every minimum: the keyword takes what is left, nothing is cut off.
        {600, {55, 90, 150, 140, 65, 100}},
        {500, {0, 90, 150, 140, 65, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(CalmColumns::widths(fixed, c.available), c.widths);
    }
    // With every column shown and room to spare, every ideal width.
    const std::vector<CalmColumn> every(CalmColumns::all.begin(), CalmColumns::all.end());
    const auto wide = CalmColumns::widths(every, 2000);
    for (std::size_t i = 0; i < every.size(); ++i) EXPECT_EQ(wide[i], CalmColumns::idealWidth(every[i]));
}

TEST(CalmColumnFit, IdentityMarksHiddenNames) {
    const auto shown = CalmColumns::fit(0).shown;
    EXPECT_EQ(CalmColumns::identity(shown, false), calmFixed);
    EXPECT_EQ(CalmColumns::identity(shown, true), calmFixed + "|names-hidden");
}

TEST(CountryMatchText, CountryOrDashThenCapitalisedMatchType) {
    struct Case {
        std::optional<std::string> country;
        std::string match;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"US", "EXACT", "US \u00b7 Exact"},
        {"DE", "broad", "DE \u00b7 Broad"},
        {std::nullopt, "BROAD", "\u2013 \u00b7 Broad"},
        {"", "EXACT", "\u2013 \u00b7 Exact"},
        {"US", "", "US \u00b7 "},
    };
    for (const auto& c : cases) {
        KeywordRankStatus status;
        status.country = c.country;
        status.matchType = c.match;
        EXPECT_EQ(countryMatchText(status), c.text);
    }
}

}  // namespace
}  // namespace zentor
