#include "ZentorCore/creation/CreationBodies.h"

#include "ZentorCore/platform/ICUText.h"
#include "ZentorCore/platform/TextTrimming.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>

namespace zentor {

namespace {

std::string trimmedName(const std::string& name) { return std::string(trimmedSpaceAndLineBreaks(name)); }

std::string statusText(CreationStatus status) { return status == CreationStatus::enabled ? "ENABLED" : "PAUSED"; }

std::string matchTypeText(KeywordMatchType matchType) {
    return matchType == KeywordMatchType::broad ? "BROAD" : "EXACT";
}

JSONValue includeList(JSONValue::Array items) { return JSONValue::Object{{"include", JSONValue(std::move(items))}}; }

}  // namespace

JSONValue moneyJSON(const std::string& amount, const std::string& currency) {
    return JSONValue::Object{{"amount", amount}, {"currency", currency}};
}

std::string apiTimestamp(TimePoint date, const ZonedCalendar& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString("yyyy-MM-dd'T'HH:mm:ss.SSS"), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return {};
    format.adoptTimeZone(icu::TimeZone::createTimeZone(toUnicode(timeZone.timeZoneId)));
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format.format(static_cast<UDate>(milliseconds), text);
    return toUTF8(text);
}

JSONValue campaignCreateBody(const CampaignDraft& draft, std::int64_t adAccountId, const ZonedCalendar& timeZone,
                             TimePoint now) {
    JSONValue::Array countries;
    for (auto& code : normalizedCountryCodes(draft.countries)) countries.emplace_back(std::move(code));
    JSONValue::Object body{
        {"name", trimmedName(draft.name)},
        {"adAccountId", adAccountId},
        {"startTime", apiTimestamp(draft.startTime.value_or(now), timeZone)},
        {"status", statusText(draft.status)},
        {"billingEvent", "TAPS"},
        {"promotedObjectType", "APPSTORE_APP"},
        {"promotedObjectId", draft.adamId},
        {"dailyBudget", JSONValue::Object{{"value", moneyJSON(draft.dailyBudget.amount, draft.dailyBudget.currency)}}},
        {"targeting", JSONValue::Object{{"countryOrRegion", includeList(std::move(countries))},
                                        {"supplyPlacement", includeList({"APPSTORE_SEARCH_RESULTS"})}}},
        {"bidStrategy", JSONValue::Object{{"bidStrategyType", "MANUAL_CPT"}, {"bidStrategyGoal", "TAP"}}},
    };
    if (draft.endTime) body["endTime"] = apiTimestamp(*draft.endTime, timeZone);
    return body;
}

JSONValue adGroupCreateBody(const AdGroupDraft& draft, const ZonedCalendar& timeZone, TimePoint now) {
    JSONValue::Object body{
        {"name", trimmedName(draft.name)},
        {"campaignId", draft.campaignId},
        {"pricingModel", "CPT"},
        {"status", statusText(draft.status)},
        {"startTime", apiTimestamp(draft.startTime.value_or(now), timeZone)},
        {"automatedKeywordsOptIn", draft.searchMatch},
        {"bidStrategy", JSONValue::Object{{"bidStrategyType", "MANUAL_CPT"},
                                          {"bidStrategyGoal", "TAP"},
                                          {"bid", moneyJSON(draft.defaultBid.amount, draft.defaultBid.currency)}}},
    };
    if (draft.endTime) body["endTime"] = apiTimestamp(*draft.endTime, timeZone);
    if (!draft.targeting.deviceClasses.empty()) {
        JSONValue::Array classes(draft.targeting.deviceClasses.begin(), draft.targeting.deviceClasses.end());
        body["targeting"] = JSONValue::Object{{"deviceClass", includeList(std::move(classes))}};
    }
    return body;
}

JSONValue keywordCreateItem(const KeywordDraft& draft, std::int64_t adGroupId, std::int64_t correlationId) {
    JSONValue::Object data{
        {"adGroupId", adGroupId}, {"text", draft.text}, {"matchType", matchTypeText(draft.matchType)}};
    if (draft.bid) data["bid"] = moneyJSON(draft.bid->amount, draft.bid->currency);
    return JSONValue::Object{{"correlationId", correlationId}, {"data", std::move(data)}};
}

JSONValue negativeKeywordCreateItem(const NegativeKeywordDraft& draft, const NegativeKeywordScope& scope,
                                    std::int64_t correlationId) {
    JSONValue::Object data{{"text", draft.text}, {"matchType", matchTypeText(draft.matchType)}, {"status", "ENABLED"}};
    data[scope.kind == NegativeKeywordScope::Kind::campaign ? "campaignId" : "adGroupId"] = scope.id;
    return JSONValue::Object{{"correlationId", correlationId}, {"data", std::move(data)}};
}

}  // namespace zentor
