#include "ZentorCore/bids/BidChangeLog.h"

#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace zentor {

namespace SJ = StrictJSON;

bool BidChangeLog::isPending(const BidChangeEntry& entry, const std::string& reportEnd) {
    return reportEnd < entry.changedOn;
}

void BidChangeLog::record(const std::vector<BidChangeResult>& results, const std::string& day, bool isTest) {
    for (const BidChangeResult& result : results) {
        if (!result.success) continue;
        const BidChange& change = result.change;
        std::optional<std::string> country;
        if (change.countries.size() == 1) country = change.countries.front();
        std::erase_if(entries, [&](const BidChangeEntry& entry) { return entry.keywordId == change.keywordId; });
        entries.push_back(BidChangeEntry{change.keywordId, country, change.oldBid, change.newBid, day, isTest});
    }
}

std::optional<BidChangeEntry> BidChangeLog::pending(std::int64_t keywordId, const std::optional<std::string>& country,
                                                    const std::string& reportEnd) const {
    for (const BidChangeEntry& entry : entries) {
        if (entry.matches(keywordId, country) && isPending(entry, reportEnd)) return entry;
    }
    return std::nullopt;
}

void BidChangeLog::prune(const std::string& reportEnd, const std::string& today) {
    const auto todayDay = Days::parse(today);
    std::erase_if(entries, [&](const BidChangeEntry& entry) {
        if (isPending(entry, reportEnd) || !todayDay) return false;
        const auto day = Days::parse(entry.changedOn);
        return day && Days::daysBetween(*day, *todayDay) > keepDays;
    });
}

void BidChangeLog::removeTestEntries() {
    std::erase_if(entries, [](const BidChangeEntry& entry) { return entry.isTest; });
}

BidChangeLog BidChangeLog::persisted() const {
    BidChangeLog copy = *this;
    copy.removeTestEntries();
    return copy;
}

std::optional<BidChangeLog> BidChangeLog::stored(const UserDefaults& defaults, const std::string& appId) {
    const std::optional<nlohmann::json> value = defaults.value("bidChanges.v1." + appId);
    if (!value) return std::nullopt;
    try {
        if (value->is_string()) return fromJson(parseJSON(value->get<std::string>()));
        return fromJson(*value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Json BidChangeLog::toJson() const {
    Json list = Json::array();
    for (const BidChangeEntry& entry : entries) list.push_back(entry.toJson());
    return Json{{"entries", list}};
}

BidChangeLog BidChangeLog::fromJson(const Json& json) {
    SJ::object(json, "log");
    BidChangeLog log;
    for (const Json& entry : SJ::requiredArray(json, "entries")) log.entries.push_back(BidChangeEntry::fromJson(entry));
    return log;
}

}  // namespace zentor
