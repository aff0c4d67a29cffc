#pragma once

#include "ZentorCore/api/JSONValue.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/platform/Days.h"

#include <cstdint>
#include <string>

namespace zentor {

// The JSON documents that create things in Apple Ads. Pure builders: nothing is checked,
// reformatted or cleaned here beyond name trimming and country normalisation; the creator
// validates before it builds.

// {"amount": amount, "currency": currency}, both texts unchanged.
JSONValue moneyJSON(const std::string& amount, const std::string& currency);

// "yyyy-MM-dd'T'HH:mm:ss.SSS" in "en_US_POSIX" and the calendar's zone, no zone designator.
std::string apiTimestamp(TimePoint date, const ZonedCalendar& timeZone);

// Body of POST /campaigns.
JSONValue campaignCreateBody(const CampaignDraft& draft, std::int64_t adAccountId, const ZonedCalendar& timeZone,
                             TimePoint now);

// Body of POST /adgroups.
JSONValue adGroupCreateBody(const AdGroupDraft& draft, const ZonedCalendar& timeZone, TimePoint now);

// One item of POST /keywords/bulk-create; the text is sent as given.
JSONValue keywordCreateItem(const KeywordDraft& draft, std::int64_t adGroupId, std::int64_t correlationId);

// One item of POST /negative-keywords/bulk-create.
JSONValue negativeKeywordCreateItem(const NegativeKeywordDraft& draft, const NegativeKeywordScope& scope,
                                    std::int64_t correlationId);

}  // namespace zentor
