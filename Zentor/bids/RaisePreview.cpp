#include "Zentor/bids/RaisePreview.h"

#include "ZentorCore/bids/BidAdvisor.h"
#include "ZentorCore/bids/BidApplier.h"
#include "ZentorCore/bids/BidHistoryText.h"
#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/platform/NumberText.h"

#include <algorithm>
#include <map>
#include <set>

namespace zentor {

namespace {

Decimal raiseAmountOrZero(const Money& money) { return Decimal::parse(money.amount).value_or(Decimal(0)); }

std::string raiseCountries(const std::vector<std::string>& countries) {
    std::string out;
    for (const std::string& country : countries) {
        if (!out.empty()) out += ", ";
        out += country;
    }
    return out;
}

std::string raiseWithoutTap(std::string text) {
    const std::string tap = "/tap";
    for (auto at = text.find(tap); at != std::string::npos; at = text.find(tap)) text.erase(at, tap.size());
    return text;
}

// The largest of Apple's suggested bids among the targets of each keyword (the first of equal
// ones); a keyword none of whose targets has one is left out.
std::map<std::int64_t, Decimal> raiseLargestSuggestions(const std::vector<KeywordRankStatus>& targets) {
    std::map<std::int64_t, Decimal> best;
    for (const KeywordRankStatus& target : targets) {
        if (!target.suggestedBid) continue;
        auto [kept, added] = best.emplace(target.keywordId, *target.suggestedBid);
        if (!added && *target.suggestedBid > kept->second) kept->second = *target.suggestedBid;
    }
    return best;
}

}  // namespace

namespace RaiseText {

Ceiling ceiling(const std::string& text) {
    std::string cleaned = text;
    std::replace(cleaned.begin(), cleaned.end(), ',', '.');
    const auto first = cleaned.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return {};
    const auto last = cleaned.find_last_not_of(" \t\r\n\v\f");
    const std::optional<Decimal> value = Decimal::parse(cleaned.substr(first, last - first + 1));
    if (!value || !(*value > Decimal(0))) return Ceiling{true, std::nullopt};
    return Ceiling{false, value};
}

std::optional<std::string> recentNote(const BidHistory& history, std::int64_t keywordId, TimePoint now,
                                      const ZonedCalendar& calendar) {
    const auto raise = history.recentRaise(keywordId, now, calendar, recentDays);
    if (!raise) return std::nullopt;
    return BidHistoryText::recentRaiseNote(*raise, now, calendar);
}

std::string primaryLabel(std::size_t count) {
    if (count == 0) return "Raise Bids…";
    return "Raise " + counted(static_cast<std::int64_t>(count), "Bid") + "…";
}

std::string alertTitle(std::size_t count) { return "Update " + counted(static_cast<std::int64_t>(count), "bid") + "?"; }

std::string alertButton(std::size_t count) { return "Update " + counted(static_cast<std::int64_t>(count), "bid"); }

std::string alertMessage(const std::vector<BidChange>& changes, bool testMode) {
    const std::size_t count = changes.size();
    std::string message = "This changes " + counted(static_cast<std::int64_t>(count), "live keyword bid") +
                          " in your Apple Ads account.\n";
    bool first = true;
    for (const CurrencyTotal& total : BidApplier::totals(changes)) {
        if (!first) message += "\n";
        message += total.text();
        first = false;
    }
    message += "\nBids are set per keyword; the totals add up the current and new bids.";
    if (testMode) message += "\nTest mode: nothing is really sent.";
    return message;
}

std::optional<std::string> testModeText(const std::vector<BidChangeResult>& results, bool testMode) {
    if (!testMode) return std::nullopt;
    const auto succeeded = std::count_if(results.begin(), results.end(), [](const auto& r) { return r.success; });
    return formatInt(succeeded) + " of " + counted(static_cast<std::int64_t>(results.size()), "bid") +
           " updated (dry run)";
}

}  // namespace RaiseText

RaisePreview RaisePreview::make(const std::vector<KeywordRankStatus>& targets, const RaiseSettings& settings,
                                const BidHistory& history, TimePoint now, const ZonedCalendar& calendar) {
    RaisePreview preview;
    const RaiseText::Ceiling ceiling = RaiseText::ceiling(settings.maxBidText);
    preview.ceilingInvalid = ceiling.invalid;
    preview.policy = BidPolicy(Decimal::fromDouble(settings.stepPercent).value_or(Decimal(0)), ceiling.value,
                               Decimal::fromDouble(settings.maxIncrease).value_or(Decimal(0)), settings.minPopularity);
    if (!preview.ceilingInvalid) preview.proposals = BidAdvisor::propose(targets, preview.policy);
    preview.split = RecentRaise::split(preview.proposals, history, now, calendar, RaiseText::recentDays);
    preview.changes = settings.skipRecent ? preview.split.kept : preview.proposals;

    for (const KeywordRankStatus& target : targets) {
        if (target.currentBid) {
            preview.currency = target.currentBid->currency;
            break;
        }
    }

    const std::map<std::int64_t, Decimal> suggestions = raiseLargestSuggestions(targets);
    std::set<std::int64_t> raised;
    for (const BidChange& change : preview.changes) {
        RaiseRow row;
        row.id = change.keywordId;
        row.text = change.text;
        row.country = raiseCountries(change.countries);
        row.oldBid = change.oldBid;
        row.newBid = change.newBid;
        row.reason = change.reason;
        row.recentNote = RaiseText::recentNote(history, change.keywordId, now, calendar);
        const auto suggestion = suggestions.find(change.keywordId);
        row.cap = RaiseExplain::cap(raiseAmountOrZero(change.oldBid),
                                    suggestion == suggestions.end() ? std::nullopt : std::optional(suggestion->second),
                                    raiseAmountOrZero(change.newBid), preview.policy);
        raised.insert(change.keywordId);
        preview.rows.push_back(std::move(row));
    }
    std::set<std::int64_t> recentlyRaised;
    for (const BidChange& change : preview.split.skipped) recentlyRaised.insert(change.keywordId);
    std::set<std::int64_t> listed = raised;
    for (const KeywordRankStatus& target : targets) {
        if (!listed.insert(target.keywordId).second) continue;
        RaiseRow row;
        row.id = target.keywordId;
        row.text = target.text;
        row.country = target.country.value_or("");
        row.oldBid = target.currentBid;
        if (settings.skipRecent && recentlyRaised.count(target.keywordId)) {
            row.skip = std::string(RaiseExplain::recentSkipShort);
            row.recentNote = RaiseText::recentNote(history, target.keywordId, now, calendar);
        } else {
            row.skip = RaiseExplain::skipReason(target, preview.policy);
        }
        preview.rows.push_back(std::move(row));
    }

    if (settings.skipRecent && preview.changes.empty() && !preview.split.skipped.empty()) {
        preview.recentHint =
            RaiseExplain::allRecentSkippedHint(static_cast<int>(preview.split.skipped.size()), RaiseText::recentDays);
    }
    const int count = static_cast<int>(preview.changes.size());
    preview.footerText = preview.ceilingInvalid
                             ? "Fix the ceiling to see the new bids"
                             : RaiseExplain::footerSummary(
                                   count, std::max(0, static_cast<int>(preview.rows.size()) - count), preview.changes);

    preview.stats.emplace_back(counted(count, "bid"), "will go up");
    if (auto total = RaiseExplain::totalPerTap(preview.changes)) {
        preview.stats.emplace_back(raiseWithoutTap(*total), "more per tap in total");
    }
    if (!preview.changes.empty()) {
        const BidChange* highest = &preview.changes.front();
        for (const BidChange& change : preview.changes) {
            if (raiseAmountOrZero(change.newBid) > raiseAmountOrZero(highest->newBid)) highest = &change;
        }
        preview.stats.emplace_back(formatMoney(highest->newBid.amount, highest->newBid.currency), "highest new bid");
    }
    return preview;
}

}  // namespace zentor
