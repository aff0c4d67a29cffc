#include "ZentorCore/bids/BidHistory.h"

#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/NumberText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_set>

namespace zentor {

namespace {

std::string importKey(std::int64_t keywordId, const std::string& changedOn, const Money& newBid) {
    return formatInt(keywordId) + "|" + changedOn + "|" + newBid.amount + "|" + newBid.currency;
}

// Kept to whole seconds so a history in memory equals the same history read back.
TimePoint wholeSeconds(TimePoint moment) { return std::chrono::floor<std::chrono::seconds>(moment); }

}  // namespace

void BidHistory::sortByTime() {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BidHistoryEntry& a, const BidHistoryEntry& b) { return a.changedAt < b.changedAt; });
}

void BidHistory::record(const std::vector<BidChangeResult>& results, TimePoint at, const std::string& day, bool isTest,
                        const std::map<std::int64_t, EntryVerification>& verifications) {
    for (const BidChangeResult& result : results) {
        if (!result.success) continue;
        const BidChange& change = result.change;
        BidHistoryEntry entry;
        entry.keywordId = change.keywordId;
        entry.text = change.text;
        if (change.countries.size() == 1) entry.country = change.countries.front();
        entry.campaignId = change.campaignId;
        entry.adGroupId = change.adGroupId;
        entry.oldBid = change.oldBid;
        entry.newBid = change.newBid;
        entry.changedAt = wholeSeconds(at);
        entry.changedOn = day;
        entry.isTest = isTest;
        if (auto found = verifications.find(change.keywordId); found != verifications.end()) {
            entry.verification = found->second;
        }
        entries.push_back(std::move(entry));
    }
    sortByTime();
}

void BidHistory::importLegacy(const BidChangeLog& log, const ZonedCalendar& calendar) {
    std::unordered_set<std::string> keys;
    for (const BidHistoryEntry& entry : entries) keys.insert(importKey(entry.keywordId, entry.changedOn, entry.newBid));

    bool appended = false;
    for (const BidChangeEntry& old : log.entries) {
        if (!keys.insert(importKey(old.keywordId, old.changedOn, old.newBid)).second) continue;
        const auto day = Days::parse(old.changedOn);
        if (!day) continue;
        BidHistoryEntry entry;
        entry.keywordId = old.keywordId;
        entry.country = old.country;
        entry.oldBid = old.oldBid;
        entry.newBid = old.newBid;
        entry.changedAt = wholeSeconds(Days::localDate(*day, calendar));
        entry.changedOn = old.changedOn;
        entry.isTest = old.isTest;
        entries.push_back(std::move(entry));
        appended = true;
    }
    if (appended) sortByTime();
}

std::vector<BidHistoryEntry> BidHistory::changes(std::int64_t keywordId,
                                                 const std::optional<std::string>& country) const {
    std::vector<BidHistoryEntry> out;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->keywordId != keywordId) continue;
        if (country && it->country && !sameCountry(it->country, country)) continue;
        out.push_back(*it);
    }
    return out;
}

const BidHistoryEntry* BidHistory::newestApplied(std::int64_t keywordId,
                                                 const std::optional<std::string>* country) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->countsAsApplied()) continue;
        if (country ? it->matches(keywordId, *country) : it->keywordId == keywordId) return &*it;
    }
    return nullptr;
}

std::optional<BidHistoryEntry> BidHistory::latest(std::int64_t keywordId,
                                                  const std::optional<std::string>& country) const {
    for (const BidHistoryEntry& entry : changes(keywordId, country)) {
        if (entry.countsAsApplied()) return entry;
    }
    return std::nullopt;
}

std::optional<BidChangeEntry> BidHistory::pending(std::int64_t keywordId, const std::optional<std::string>& country,
                                                  const std::string& reportEnd) const {
    const BidHistoryEntry* newest = newestApplied(keywordId, &country);
    if (!newest || !(newest->changedOn > reportEnd)) return std::nullopt;
    return newest->legacy();
}

std::optional<BidChangeEntry> BidHistory::pending(std::int64_t keywordId, const std::string& reportEnd) const {
    const BidHistoryEntry* newest = newestApplied(keywordId, nullptr);
    if (!newest || !(newest->changedOn > reportEnd)) return std::nullopt;
    return newest->legacy();
}

void BidHistory::prune(const std::string& today) {
    const auto todayDay = Days::parse(today);
    if (!todayDay) return;
    auto tooOld = [&](const std::string& text) {
        const auto day = Days::parse(text);
        return day && Days::daysBetween(*day, *todayDay) > keepDays;
    };
    std::erase_if(entries, [&](const BidHistoryEntry& entry) { return tooOld(entry.changedOn); });
    std::erase_if(created, [&](const auto& keyword) { return tooOld(keyword.second.createdOn); });
}

void BidHistory::removeTestEntries() {
    std::erase_if(entries, [](const BidHistoryEntry& entry) { return entry.isTest; });
}

BidHistory BidHistory::persisted() const {
    BidHistory copy = *this;
    copy.removeTestEntries();
    return copy;
}

std::optional<BidHistoryEntry> BidHistory::recentRaise(std::int64_t keywordId, TimePoint now,
                                                       const ZonedCalendar& calendar, int days) const {
    const BidHistoryEntry* newest = newestApplied(keywordId, nullptr);
    if (!newest || newest->direction() != BidDirection::raised) return std::nullopt;
    const auto ago = daysAgo(dayString(newest->changedAt, calendar), now, calendar);
    if (!ago || *ago >= days) return std::nullopt;
    return *newest;
}

void BidHistory::noteAppleStamps(const std::map<std::int64_t, std::string>& stamps,
                                 const std::set<std::int64_t>& writtenIds) {
    for (std::int64_t id : writtenIds) {
        auto stamp = stamps.find(id);
        if (stamp == stamps.end()) continue;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->keywordId != id || it->isTest) continue;
            if (!it->appleStamp) it->appleStamp = stamp->second;
            break;
        }
    }
}

void BidHistory::noteCreated(const std::map<std::int64_t, std::string>& stamps, const std::string& day) {
    for (const auto& [id, stamp] : stamps) created.insert_or_assign(id, CreatedKeyword{id, stamp, day});
}

std::optional<std::string> BidHistory::createdStamp(std::int64_t keywordId) const {
    const auto found = created.find(keywordId);
    return found == created.end() ? std::nullopt : std::optional(found->second.appleStamp);
}

std::string BidHistory::dayString(TimePoint date, const ZonedCalendar& calendar) {
    return Days::string(Days::day(date, calendar));
}

std::optional<int> BidHistory::daysAgo(const std::string& day, TimePoint now, const ZonedCalendar& calendar) {
    const auto then = Days::parse(day);
    const auto today = Days::parse(dayString(now, calendar));
    if (!then || !today) return std::nullopt;
    return Days::daysBetween(*then, *today);
}

Json CreatedKeyword::toJson() const {
    return Json{{"appleStamp", appleStamp}, {"createdOn", createdOn}, {"keywordId", keywordId}};
}

CreatedKeyword CreatedKeyword::fromJson(const Json& json) {
    namespace SJ = StrictJSON;
    SJ::object(json, "created keyword");
    return CreatedKeyword{SJ::requiredInt(json, "keywordId"), SJ::requiredString(json, "appleStamp"),
                          SJ::requiredString(json, "createdOn")};
}

Json BidHistory::toJson() const {
    Json list = Json::array();
    for (const BidHistoryEntry& entry : entries) list.push_back(entry.toJson());
    Json out{{"entries", list}, {"version", version}};
    if (!created.empty()) {
        Json keywords = Json::array();
        for (const auto& [id, keyword] : created) keywords.push_back(keyword.toJson());
        out["created"] = std::move(keywords);
    }
    return out;
}

BidHistory BidHistory::fromJson(const Json& json) {
    namespace SJ = StrictJSON;
    SJ::object(json, "bid history");
    BidHistory history;
    history.version = SJ::requiredInt(json, "version");
    for (const Json& entry : SJ::requiredArray(json, "entries")) {
        history.entries.push_back(BidHistoryEntry::fromJson(entry));
    }
    if (const Json* created = SJ::optionalMember(json, "created")) {
        for (const Json& json : SJ::array(*created, "created")) {
            CreatedKeyword keyword = CreatedKeyword::fromJson(json);
            history.created.insert_or_assign(keyword.keywordId, std::move(keyword));
        }
    }
    return history;
}

}  // namespace zentor
