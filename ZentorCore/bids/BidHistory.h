#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidChangeEntry.h"
#include "ZentorCore/bids/BidChangeLog.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

enum class BidDirection { raised, lowered, same, set };

// What Apple's read-back said about a recorded change. An entry without one (test entries,
// imports, older files) counts as applied.
enum class EntryVerification { verified, different, unknown };

std::string rawValue(EntryVerification verification);
std::optional<EntryVerification> entryVerificationFromRawValue(std::string_view text);

// One applied bid change of one keyword.
struct BidHistoryEntry {
    std::int64_t keywordId = 0;
    std::optional<std::string> text;
    std::optional<std::string> country;  // only when the change covered exactly one country
    std::optional<std::int64_t> campaignId;
    std::optional<std::int64_t> adGroupId;
    std::optional<Money> oldBid;
    Money newBid;
    TimePoint changedAt;    // whole seconds
    std::string changedOn;  // "yyyy-MM-dd"
    bool isTest = false;
    std::optional<std::string> appleStamp;  // Apple's modification time right after this change
    std::optional<EntryVerification> verification;

    BidDirection direction() const;
    BidChangeEntry legacy() const;
    bool matches(std::int64_t keywordId, const std::optional<std::string>& country) const;
    // Not refused or left unconfirmed by Apple's read-back.
    bool countsAsApplied() const;

    friend bool operator==(const BidHistoryEntry&, const BidHistoryEntry&) = default;

    Json toJson() const;
    static BidHistoryEntry fromJson(const Json& json);
};

// A keyword this application created, with Apple's modification time as the creation's answer
// gave it: a later modification time means the keyword was edited since, elsewhere.
struct CreatedKeyword {
    std::int64_t keywordId = 0;
    std::string appleStamp;
    std::string createdOn;  // "yyyy-MM-dd"

    friend bool operator==(const CreatedKeyword&, const CreatedKeyword&) = default;

    Json toJson() const;
    static CreatedKeyword fromJson(const Json& json);
};

// The bid changes of one app over the last 90 days, oldest first, and the keywords the
// application created over the same days.
struct BidHistory {
    static constexpr int keepDays = 90;
    static constexpr int recentRaiseDays = 7;

    std::int64_t version = 1;
    std::vector<BidHistoryEntry> entries;
    std::map<std::int64_t, CreatedKeyword> created;  // by keyword id

    BidHistory() = default;
    explicit BidHistory(std::vector<BidHistoryEntry> entries) : entries(std::move(entries)) {}

    // Adds the accepted results; `verifications` holds Apple's read-back per keyword.
    void record(const std::vector<BidChangeResult>& results, TimePoint at, const std::string& day, bool isTest,
                const std::map<std::int64_t, EntryVerification>& verifications = {});
    // Folds in the old change log once: entries already present (same keyword, day and new
    // bid) are skipped, as are days the calendar cannot place.
    void importLegacy(const BidChangeLog& log, const ZonedCalendar& calendar);

    // Matching entries, newest first (also those Apple did not confirm).
    std::vector<BidHistoryEntry> changes(std::int64_t keywordId, const std::optional<std::string>& country) const;
    // The newest applied change.
    std::optional<BidHistoryEntry> latest(std::int64_t keywordId, const std::optional<std::string>& country) const;
    // The newest applied change when it is later than the report's last day.
    std::optional<BidChangeEntry> pending(std::int64_t keywordId, const std::optional<std::string>& country,
                                          const std::string& reportEnd) const;
    std::optional<BidChangeEntry> pending(std::int64_t keywordId, const std::string& reportEnd) const;

    // Drops entries and created keywords more than `keepDays` days before today.
    void prune(const std::string& today);
    void removeTestEntries();
    BidHistory persisted() const;

    // The keyword's newest applied change when it raised the bid within the last `days`
    // calendar days of `calendar`, today included.
    std::optional<BidHistoryEntry> recentRaise(std::int64_t keywordId, TimePoint now, const ZonedCalendar& calendar,
                                               int days) const;
    void noteAppleStamps(const std::map<std::int64_t, std::string>& stamps, const std::set<std::int64_t>& writtenIds);
    // Keywords just created here, by id with Apple's stamp of each (a live creation only: a
    // test run creates nothing at Apple). A keyword noted again keeps the later stamp.
    void noteCreated(const std::map<std::int64_t, std::string>& stamps, const std::string& day);
    // Apple's stamp of a keyword created here, when it is one.
    std::optional<std::string> createdStamp(std::int64_t keywordId) const;

    static std::string dayString(TimePoint date, const ZonedCalendar& calendar);
    static std::optional<int> daysAgo(const std::string& day, TimePoint now, const ZonedCalendar& calendar);

    friend bool operator==(const BidHistory&, const BidHistory&) = default;

    Json toJson() const;
    static BidHistory fromJson(const Json& json);

private:
    void sortByTime();
    const BidHistoryEntry* newestApplied(std::int64_t keywordId, const std::optional<std::string>* country) const;
};

// "2025-03-05T14:07:00Z" and back; nothing for any other form.
std::string isoSeconds(TimePoint moment);
std::optional<TimePoint> parseIsoSeconds(std::string_view text);

}  // namespace zentor
