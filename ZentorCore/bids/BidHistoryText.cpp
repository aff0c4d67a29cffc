#include "ZentorCore/bids/BidHistoryText.h"

#include "ZentorCore/bids/ExternalEdit.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/text/ShortDayText.h"

#include <cstdio>

namespace zentor::BidHistoryText {

namespace {

constexpr std::size_t listedChanges = 5;

std::string stamp(TimePoint moment, const ZonedCalendar& calendar) {
    const auto [hour, minute] = Days::hourAndMinute(moment, calendar);
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
    return shortDayText(BidHistory::dayString(moment, calendar)) + ", " + time;
}

std::string changeList(const std::vector<BidHistoryEntry>& entries, const ZonedCalendar& calendar,
                       const MoneyText& money) {
    std::string list = "Bid changes made in Vantiro:";
    for (std::size_t i = 0; i < entries.size() && i < listedChanges; ++i) {
        const BidHistoryEntry& entry = entries[i];
        list += "\n" + stamp(entry.changedAt, calendar) + "   ";
        list += entry.oldBid ? money(*entry.oldBid) + " → " + money(entry.newBid) : "set to " + money(entry.newBid);
        if (entry.isTest) list += "  (test, not sent to Apple Ads)";
        if (entry.verification == EntryVerification::different) list += "  (not applied: Apple Ads shows another bid)";
        if (entry.verification == EntryVerification::unknown) list += "  (not confirmed by Apple Ads)";
    }
    if (entries.size() > listedChanges) {
        list += "\n…and " + formatInt(static_cast<std::int64_t>(entries.size() - listedChanges)) + " older";
    }
    return list;
}

}  // namespace

std::string ago(const std::string& day, TimePoint now, const ZonedCalendar& calendar) {
    const auto n = BidHistory::daysAgo(day, now, calendar);
    if (!n || *n > 13) return "on " + shortDayText(day);
    if (*n < 1) return "today";
    if (*n == 1) return "yesterday";
    return formatInt(*n) + " days ago";
}

std::string ago(TimePoint date, TimePoint now, const ZonedCalendar& calendar) {
    return ago(BidHistory::dayString(date, calendar), now, calendar);
}

std::string shortAgo(TimePoint date, TimePoint now, const ZonedCalendar& calendar) {
    const std::string day = BidHistory::dayString(date, calendar);
    const auto n = BidHistory::daysAgo(day, now, calendar);
    if (!n) return shortDayText(day);
    if (*n < 1) return "today";
    if (*n <= 13) return formatInt(*n) + "d";
    return formatInt(*n / 7) + "w";
}

std::optional<BidNote> note(const BidHistory& history, std::int64_t keywordId,
                            const std::optional<std::string>& modifiedAt, const std::optional<std::string>& createdAt,
                            TimePoint now, const ZonedCalendar& calendar, const MoneyText& money) {
    const std::vector<BidHistoryEntry> entries = history.changes(keywordId, std::nullopt);
    // Changes Apple refused or did not confirm are listed but decide nothing.
    const std::optional<BidHistoryEntry> lastOwn = history.latest(keywordId, std::nullopt);

    if (const auto edited = ExternalEdit::date(modifiedAt, createdAt, lastOwn, now, history.createdStamp(keywordId))) {
        BidNote result;
        result.kind = BidNote::Kind::external;
        result.line = "Apple Ads edit · " + ago(*edited, now, calendar);
        result.shortText = "edit " + shortAgo(*edited, now, calendar);
        result.help = "Apple Ads reports this keyword was last edited on " +
                      shortDayText(BidHistory::dayString(*edited, calendar)) + ", " +
                      "outside Vantiro (on Apple's site, in another tool, or in Vantiro before it kept a history). " +
                      "Apple does not say what changed: it may be the bid or the status.";
        if (!entries.empty()) result.help += "\n\n" + changeList(entries, calendar, money);
        return result;
    }
    if (!lastOwn) return std::nullopt;

    const std::string when = ago(lastOwn->changedAt, now, calendar);
    const std::string shortWhen = shortAgo(lastOwn->changedAt, now, calendar);
    BidNote result;
    switch (lastOwn->direction()) {
        case BidDirection::same: return std::nullopt;
        case BidDirection::raised:
            result.kind = BidNote::Kind::raised;
            result.line = "↑ from " + money(*lastOwn->oldBid) + " · " + when;
            result.shortText = "↑ " + shortWhen;
            break;
        case BidDirection::lowered:
            result.kind = BidNote::Kind::lowered;
            result.line = "↓ from " + money(*lastOwn->oldBid) + " · " + when;
            result.shortText = "↓ " + shortWhen;
            break;
        case BidDirection::set:
            result.kind = BidNote::Kind::set;
            result.line = "set to " + money(lastOwn->newBid) + " · " + when;
            result.shortText = "set " + shortWhen;
            break;
    }
    if (lastOwn->isTest) {
        result.line += " (test)";
        result.isTest = true;
    }
    result.help = changeList(entries, calendar, money);
    return result;
}

std::string recentRaiseNote(const BidHistoryEntry& entry, TimePoint now, const ZonedCalendar& calendar) {
    return "Raised " + ago(entry.changedAt, now, calendar) + ", results may not be in yet";
}

std::string skipToggleLabel(int days) { return "Skip keywords raised in the last " + counted(days, "day"); }

std::string skippedSummary(int count, int days) {
    return counted(count, "keyword") + " skipped: raised in the last " + counted(days, "day");
}

}  // namespace zentor::BidHistoryText
