#pragma once

#include "ZentorCore/api/Money.h"
#include "ZentorCore/bids/BidCap.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidHistory.h"
#include "ZentorCore/bids/BidPolicy.h"
#include "ZentorCore/bids/RecentRaise.h"
#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentor {

// One row of the raise preview: a raise, or a keyword that gets none and why.
struct RaiseRow {
    std::int64_t id = 0;
    std::string text;
    std::string country;  // the country codes joined with ", ", or empty
    std::optional<Money> oldBid;
    std::optional<Money> newBid;  // none on a skipped row
    BidCap cap;                   // which limit held the raise back
    std::string reason;           // empty on a skipped row
    std::optional<std::string> skip;
    std::optional<std::string> recentNote;

    friend bool operator==(const RaiseRow&, const RaiseRow&) = default;
};

// What the user set in the raise sheet.
struct RaiseSettings {
    double stepPercent = 10;
    std::string maxBidText;
    double maxIncrease = 30;
    std::int64_t minPopularity = 1;
    bool skipRecent = true;
};

// Everything the raise sheet shows, derived from its targets, its settings and the bid
// history at one moment; never stored between edits.
struct RaisePreview {
    bool ceilingInvalid = false;
    BidPolicy policy{0, std::nullopt, std::nullopt, 0};
    std::vector<BidChange> proposals;
    RecentRaise::Split split;
    // What is counted, confirmed and applied.
    std::vector<BidChange> changes;
    std::string currency;
    std::vector<RaiseRow> rows;
    std::optional<std::string> recentHint;
    std::string footerText;
    // The bold look's summary figures: (value, label).
    std::vector<std::pair<std::string, std::string>> stats;

    static RaisePreview make(const std::vector<KeywordRankStatus>& targets, const RaiseSettings& settings,
                             const BidHistory& history, TimePoint now, const ZonedCalendar& calendar);
};

namespace RaiseText {

inline constexpr int recentDays = 7;

// The ceiling as typed: "," reads as ".", surrounding spaces are dropped; empty is no ceiling.
// Nothing when it is not a number above 0 (then the ceiling is invalid).
struct Ceiling {
    bool invalid = false;
    std::optional<Decimal> value;
};
Ceiling ceiling(const std::string& text);

// The note of a raise of the keyword within the last 7 days.
std::optional<std::string> recentNote(const BidHistory& history, std::int64_t keywordId, TimePoint now,
                                      const ZonedCalendar& calendar);

// "Raise 2 Bids…", "Raise 1 Bid…", "Raise Bids…".
std::string primaryLabel(std::size_t count);
// "Update 2 bids?"
std::string alertTitle(std::size_t count);
// "Update 2 bids", " bids" for every count.
std::string alertButton(std::size_t count);
// The live-bid sentence, the totals per currency and the note on how they add up; in test
// mode then the line that nothing is sent, as the change-bid question has it.
std::string alertMessage(const std::vector<BidChange>& changes, bool testMode);
// "3 of 3 bids updated (dry run)" in test mode.
std::optional<std::string> testModeText(const std::vector<BidChangeResult>& results, bool testMode);

}  // namespace RaiseText

}  // namespace zentor
