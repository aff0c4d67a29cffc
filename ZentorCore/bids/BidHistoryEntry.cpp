#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/bids/BidHistory.h"

#include <charconv>
#include <cstdio>

namespace zentor {

namespace SJ = StrictJSON;

std::string rawValue(EntryVerification verification) {
    switch (verification) {
        case EntryVerification::verified: return "verified";
        case EntryVerification::different: return "different";
        case EntryVerification::unknown: return "unknown";
    }
    return {};
}

std::optional<EntryVerification> entryVerificationFromRawValue(std::string_view text) {
    for (auto value : {EntryVerification::verified, EntryVerification::different, EntryVerification::unknown}) {
        if (rawValue(value) == text) return value;
    }
    return std::nullopt;
}

std::string isoSeconds(TimePoint moment) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(moment);
    const auto dayPoint = floor<days>(seconds);
    const year_month_day date(dayPoint);
    const hh_mm_ss time(seconds - dayPoint);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

std::optional<TimePoint> parseIsoSeconds(std::string_view text) {
    using namespace std::chrono;
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z') {
        return std::nullopt;
    }
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        auto [end, error] = std::from_chars(first, first + length, value);
        if (error != std::errc() || end != first + length) return std::nullopt;
        return value;
    };
    auto y = number(0, 4), mo = number(5, 2), d = number(8, 2), h = number(11, 2), mi = number(14, 2),
         s = number(17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
    if (!date.ok()) return std::nullopt;
    // Whole seconds cannot overflow for a four-digit year, but the nanosecond clock only spans
    // about 1677 to 2262: a date outside would wrap around into another one.
    const sys_seconds moment = sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s);
    if (moment < ceil<seconds>(TimePoint::min()) || moment > floor<seconds>(TimePoint::max())) return std::nullopt;
    return TimePoint(moment);
}

BidDirection BidHistoryEntry::direction() const {
    if (!oldBid) return BidDirection::set;
    const Decimal before = oldBid->value(), after = newBid.value();
    if (before < after) return BidDirection::raised;
    if (after < before) return BidDirection::lowered;
    return BidDirection::same;
}

BidChangeEntry BidHistoryEntry::legacy() const {
    return BidChangeEntry{keywordId, country, oldBid, newBid, changedOn, isTest};
}

bool BidHistoryEntry::matches(std::int64_t id, const std::optional<std::string>& otherCountry) const {
    return legacy().matches(id, otherCountry);
}

bool BidHistoryEntry::countsAsApplied() const { return !verification || *verification == EntryVerification::verified; }

Json BidHistoryEntry::toJson() const {
    Json out = Json::object();
    out["keywordId"] = keywordId;
    putOptional(out, "text", text);
    putOptional(out, "country", country);
    putOptional(out, "campaignId", campaignId);
    putOptional(out, "adGroupId", adGroupId);
    if (oldBid) out["oldBid"] = oldBid->toJson();
    out["newBid"] = newBid.toJson();
    out["changedAt"] = isoSeconds(changedAt);
    out["changedOn"] = changedOn;
    out["isTest"] = isTest;
    putOptional(out, "appleStamp", appleStamp);
    if (verification) out["verification"] = rawValue(*verification);
    return out;
}

BidHistoryEntry BidHistoryEntry::fromJson(const Json& json) {
    SJ::object(json, "entry");
    BidHistoryEntry entry;
    entry.keywordId = SJ::requiredInt(json, "keywordId");
    entry.text = SJ::optionalString(json, "text");
    entry.country = SJ::optionalString(json, "country");
    entry.campaignId = SJ::optionalInt(json, "campaignId");
    entry.adGroupId = SJ::optionalInt(json, "adGroupId");
    if (const Json* old = SJ::optionalMember(json, "oldBid")) entry.oldBid = Money::fromJson(*old);
    entry.newBid = Money::fromJson(SJ::requiredMember(json, "newBid"));
    const std::string changedAt = SJ::requiredString(json, "changedAt");
    const auto moment = parseIsoSeconds(changedAt);
    if (!moment) throw JSONDecodingError("\"changedAt\" is not a date: " + changedAt);
    entry.changedAt = *moment;
    entry.changedOn = SJ::requiredString(json, "changedOn");
    entry.isTest = SJ::requiredBool(json, "isTest");
    entry.appleStamp = SJ::optionalString(json, "appleStamp");
    if (auto verification = SJ::optionalString(json, "verification")) {
        entry.verification = entryVerificationFromRawValue(*verification);
        if (!entry.verification) throw JSONDecodingError("Unknown verification \"" + *verification + "\".");
    }
    return entry;
}

}  // namespace zentor
