/*
 * Checks the JSON bodies built for creating campaigns, ad groups, keywords and negative keywords.
 * Each builder takes a draft and the ids it belongs to; the campaign and ad group builders also
 * take a calendar and the current moment, from which they write timestamps. Comparing whole
 * objects proves both that the fixed keys are present and that keys for unset options are left
 * out, so a new key in a builder must be added here too.
 */
#include "ZentorCore/creation/CreationBodies.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zentor {
namespace {

using BodyObject = JSONValue::Object;
using BodyArray = JSONValue::Array;

// 2026-03-01T08:05:03.250Z, which is 09:05:03.250 in Berlin (CET).
TimePoint bodyTestMoment() {
    using namespace std::chrono;
    // The quarter second makes the milliseconds visible in the expected texts, so dropping them
    // would fail a test.
    return TimePoint(sys_days(year{2026} / March / 1) + hours(8) + minutes(5) + seconds(3) + milliseconds(250));
}

TEST(CreationBodiesTimestamp, NamedZonesAndUTC) {
    // The text is the local wall clock with no offset or Z, so the same moment reads 09:05 or
    // 08:05 depending solely on the calendar passed in.
    EXPECT_EQ(apiTimestamp(bodyTestMoment(), ZonedCalendar{"Europe/Berlin"}), "2026-03-01T09:05:03.250");
    EXPECT_EQ(apiTimestamp(bodyTestMoment(), ZonedCalendar{"UTC"}), "2026-03-01T08:05:03.250");
}

TEST(CreationBodiesCampaign, FixedAndOptionalKeys) {
    // The draft is untidy on purpose. The name loses its outer blanks and line break but keeps the
    // double space inside, and the four country entries reduce to US and DE. The app id stays
    // text, since a number would lose the zeros of "0042".
    CampaignDraft draft{
        "0042", "  Brand  Search \n", {" us", "US", "de", ""}, Money("50.00", "EUR"), CreationStatus::paused, {}, {}};
    const ZonedCalendar utc{"UTC"};
    // With no start time in the draft the given moment is used, and with no end time there is no
    // endTime key at all.
    const JSONValue expected = BodyObject{
        {"name", "Brand  Search"},
        {"adAccountId", std::int64_t{77}},
        {"startTime", "2026-03-01T08:05:03.250"},
        {"status", "PAUSED"},
        {"billingEvent", "TAPS"},
        {"promotedObjectType", "APPSTORE_APP"},
        {"promotedObjectId", "0042"},
        {"dailyBudget", BodyObject{{"value", BodyObject{{"amount", "50.00"}, {"currency", "EUR"}}}}},
        {"targeting", BodyObject{{"countryOrRegion", BodyObject{{"include", BodyArray{"US", "DE"}}}},
                                 {"supplyPlacement", BodyObject{{"include", BodyArray{"APPSTORE_SEARCH_RESULTS"}}}}}},
        {"bidStrategy", BodyObject{{"bidStrategyType", "MANUAL_CPT"}, {"bidStrategyGoal", "TAP"}}},
    };
    EXPECT_EQ(campaignCreateBody(draft, 77, utc, bodyTestMoment()), expected);

    draft.status = CreationStatus::enabled;
    draft.startTime = bodyTestMoment() + std::chrono::hours(1);
    draft.endTime = bodyTestMoment() + std::chrono::hours(2);
    // Passing the epoch as the current moment shows that a start time in the draft wins; otherwise
    // the body would start in 1970. One and two hours after 08:05 give 09:05 and 10:05.
    const JSONValue timed = campaignCreateBody(draft, 77, utc, TimePoint{});
    EXPECT_EQ(timed.asObject()->at("startTime"), JSONValue("2026-03-01T09:05:03.250"));
    EXPECT_EQ(timed.asObject()->at("endTime"), JSONValue("2026-03-01T10:05:03.250"));
    EXPECT_EQ(timed.asObject()->at("status"), JSONValue("ENABLED"));
}

TEST(CreationBodiesAdGroup, SearchMatchIsBooleanAndTargetingOptional) {
    // Status, search match, times and targeting are left at their defaults, so the expected body
    // also pins those: paused, no search match, no end and no device limits.
    AdGroupDraft draft;
    draft.campaignId = 9;
    draft.name = " Main ";
    draft.defaultBid = Money("1.50", "USD");
    // The search match key is written even when it is false, while targeting and endTime are
    // omitted. The bid sits directly under bidStrategy, without the "value" level that the
    // campaign's daily budget has.
    const JSONValue expected = BodyObject{
        {"name", "Main"},
        {"campaignId", std::int64_t{9}},
        {"pricingModel", "CPT"},
        {"status", "PAUSED"},
        {"startTime", "2026-03-01T09:05:03.250"},
        {"automatedKeywordsOptIn", false},
        {"bidStrategy", BodyObject{{"bidStrategyType", "MANUAL_CPT"},
                                   {"bidStrategyGoal", "TAP"},
                                   {"bid", BodyObject{{"amount", "1.50"}, {"currency", "USD"}}}}},
    };
    EXPECT_EQ(adGroupCreateBody(draft, ZonedCalendar{"Europe/Berlin"}, bodyTestMoment()), expected);

    draft.searchMatch = true;
    // The device classes are written in the order given, and setting them is what brings in the
    // targeting key.
    draft.targeting.deviceClasses = {"IPHONE", "IPAD"};
    draft.endTime = bodyTestMoment();
    const JSONValue full = adGroupCreateBody(draft, ZonedCalendar{"UTC"}, bodyTestMoment());
    EXPECT_EQ(full.asObject()->at("automatedKeywordsOptIn"), JSONValue(true));
    EXPECT_EQ(full.asObject()->at("targeting"),
              JSONValue(BodyObject{{"deviceClass", BodyObject{{"include", BodyArray{"IPHONE", "IPAD"}}}}}));
    EXPECT_EQ(full.asObject()->at("endTime"), JSONValue("2026-03-01T08:05:03.250"));
}

TEST(CreationBodiesItems, KeywordAndNegativeItems) {
    // Zero is an ordinary correlation id and must be written like 99, not mistaken for an absent
    // one. Without a bid in the draft the item has no bid key.
    for (std::int64_t correlationId : {0, 99}) {
        EXPECT_EQ(
            keywordCreateItem({"shoes", KeywordMatchType::broad, {}}, 5, correlationId),
            JSONValue(BodyObject{
                {"correlationId", correlationId},
                {"data", BodyObject{{"adGroupId", std::int64_t{5}}, {"text", "shoes"}, {"matchType", "BROAD"}}}}));
    }
    // The bid keeps its amount as text, so "0.75" is sent exactly as entered.
    EXPECT_EQ(
        keywordCreateItem({"boots", KeywordMatchType::exact, Money("0.75", "USD")}, 5, 3),
        JSONValue(BodyObject{{"correlationId", std::int64_t{3}},
                             {"data", BodyObject{{"adGroupId", std::int64_t{5}},
                                                 {"text", "boots"},
                                                 {"matchType", "EXACT"},
                                                 {"bid", BodyObject{{"amount", "0.75"}, {"currency", "USD"}}}}}}));
    // The scope decides which parent key is written: adGroupId here and campaignId below, never
    // both in these items. Unlike ordinary keywords, negatives also carry a status, which is
    // ENABLED though the draft has none.
    EXPECT_EQ(negativeKeywordCreateItem({"free", KeywordMatchType::exact}, NegativeKeywordScope::adGroup(55), 0),
              JSONValue(BodyObject{{"correlationId", std::int64_t{0}},
                                   {"data", BodyObject{{"text", "free"},
                                                       {"matchType", "EXACT"},
                                                       {"status", "ENABLED"},
                                                       {"adGroupId", std::int64_t{55}}}}}));
    EXPECT_EQ(negativeKeywordCreateItem({"free", KeywordMatchType::broad}, NegativeKeywordScope::campaign(7), 1),
              JSONValue(BodyObject{{"correlationId", std::int64_t{1}},
                                   {"data", BodyObject{{"text", "free"},
                                                       {"matchType", "BROAD"},
                                                       {"status", "ENABLED"},
                                                       {"campaignId", std::int64_t{7}}}}}));
}

}  // namespace
}  // namespace zentor
