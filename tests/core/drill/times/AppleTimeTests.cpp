/*
 * Checks how time texts are read and how an outside edit is dated from them. Parsing brings
 * accepted forms to one UTC time point and refuses the rest. ExternalEdit::date then compares a
 * modification time with the creation time or the app's own last change, and returns a date only
 * when neither accounts for it.
 */
#include "ZentorCore/bids/ExternalEdit.h"
#include "ZentorCore/drill/AppleTime.h"

#include <gtest/gtest.h>

using namespace zentor;
using namespace std::chrono_literals;

namespace {

TimePoint appleTimeBase() { return *AppleTime::parse(std::string("2024-03-05T07:08:09Z")); }

// The stamp is the modification time linked to the own change, kept apart from changedAt; nullopt
// means that none was recorded.
BidHistoryEntry externalOwnEntry(TimePoint changedAt, bool isTest, std::optional<std::string> stamp) {
    BidHistoryEntry entry;
    entry.keywordId = 1;
    entry.oldBid = Money("1.00", "USD");
    entry.newBid = Money("1.10", "USD");
    entry.changedAt = changedAt;
    entry.changedOn = "2024-03-05";
    entry.isTest = isTest;
    entry.appleStamp = std::move(stamp);
    return entry;
}

}  // namespace

TEST(AppleTimeParse, AcceptedForms) {
    const TimePoint base = appleTimeBase();
    // Offsets are subtracted to reach UTC: 09:08:09+02:00 becomes 07:08:09. A second of 60 rolls
    // over, so 07:08:60 is 07:09:00, which lies 51 s after the base.
    const std::pair<const char*, TimePoint> cases[] = {
        {"2024-03-05 07:08:09", base},
        {" 2024-03-05T07:08:09\t", base},
        {"2024-03-05T09:08:09+02:00", base},
        {"2024-03-05T09:08:09+0200", base},
        {"2024-03-05T05:08:09-02:00", base},
        {"2024-03-05T07:08:09.", base},
        {"2024-03-05T07:08:09.5Z", base + 500ms},
        {"2024-03-05T07:08:09.125+00:00", base + 125ms},
        {"2024-03-05T09:08:09+02:3", base},  // two digits of minutes or none
        {"2024-03-05T07:08:60Z", base + 51s},
        {"2024-03-05T07:08:09Zjunk", base},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto parsed = AppleTime::parse(std::string(text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, expected);
    }
}

TEST(AppleTimeParse, RefusedForms) {
    EXPECT_FALSE(AppleTime::parse(std::nullopt).has_value());
    // Text after a Z is ignored, but " UTC" without one is refused. Hour 24, minute 60, month 13
    // and day 0 are out of range, although second 60 is accepted above.
    for (const char* text : {"2024-03-05T07:08:09 UTC", "2024-03-05T07:08", "2024-13-05T07:08:09Z",
                             "2024-03-00T07:08:09Z", "2024-03-05T24:08:09Z", "2024-03-05T07:60:09Z",
                             "2024-03-05T07:08:09+2", "2024-03-05X07:08:09Z", "2024-0a-05T07:08:09Z", "",
                             // a full stop is either last or followed by the fraction's digits
                             "2024-03-05T07:08:09.Z", "2024-03-05T07:08:09.+02:00"}) {
        EXPECT_FALSE(AppleTime::parse(std::string(text)).has_value()) << text;
    }
}

TEST(ExternalEditDate, Rules) {
    const std::string created = "2024-03-05T07:08:09Z";
    const TimePoint base = appleTimeBase();
    const TimePoint now = base + 24h * 10;
    // Never changed by the app: 61 s after creation is an outside edit, 60 s is not.
    EXPECT_EQ(ExternalEdit::date(std::string("2024-03-05T07:09:10Z"), created, std::nullopt, now), base + 61s);
    EXPECT_FALSE(ExternalEdit::date(std::string("2024-03-05T07:09:09Z"), created, std::nullopt, now).has_value());
    EXPECT_FALSE(ExternalEdit::date(std::string("garbage"), created, std::nullopt, now).has_value());
    // The edit is 7,776,001 s old at this moment, one second more than 90 days, and no creation
    // time is given; no date comes back.
    EXPECT_FALSE(
        ExternalEdit::date(std::string("2024-03-05T07:09:10Z"), std::nullopt, std::nullopt, base + 61s + 7'776'001s)
            .has_value());

    const std::string modified = "2024-03-06T07:08:09Z";
    const TimePoint modifiedAt = base + 24h;
    // A modification time equal to the stamp is the app's own change. One second later it no
    // longer matches and counts as an outside edit.
    const auto stamped = externalOwnEntry(base, false, modified);
    EXPECT_FALSE(ExternalEdit::date(modified, std::nullopt, stamped, now).has_value());
    EXPECT_EQ(ExternalEdit::date(std::string("2024-03-06T07:08:10Z"), std::nullopt, stamped, now), modifiedAt + 1s);

    EXPECT_FALSE(ExternalEdit::date(modified, std::nullopt, externalOwnEntry(modifiedAt - 23h, true, modified), now)
                     .has_value());
    // This test change came 25 h before the modification and has no stamp to match it, so the
    // modification is dated as an outside edit.
    EXPECT_EQ(ExternalEdit::date(modified, std::nullopt, externalOwnEntry(modifiedAt - 25h, true, std::nullopt), now),
              modifiedAt);

    // An own change Apple shows differently is not the app's last change.
    auto refused = externalOwnEntry(modifiedAt - 1h, false, std::nullopt);
    refused.verification = EntryVerification::different;
    EXPECT_EQ(ExternalEdit::date(modified, std::nullopt, refused, now), modifiedAt);
}
