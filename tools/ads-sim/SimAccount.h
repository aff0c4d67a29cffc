#pragma once

#include "ZentorCore/api/LenientJSON.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zentor::sim {

// How much the generated account holds. Counts are per parent: apps per ad account,
// campaigns per app, ad groups per campaign, keywords per ad group, search terms per app.
struct SimSizes {
    int accounts = 1;
    int apps = 2;
    int campaigns = 3;
    int adGroups = 2;
    int keywords = 10;
    int searchTerms = 20;
    int days = 30;      // days with activity, ending with the last day
    int autoTerms = 2;  // other search terms of the app matched to each broad keyword
};

// A money amount is held in cents of the ad account's currency.
std::string centsText(std::int64_t cents);  // 125 -> "1.25", -5 -> "-0.05"
// "1", "1.5", "1.25" (at most two decimals, no sign, no exponent) as cents.
std::optional<std::int64_t> parseCents(std::string_view text);
Json moneyJson(std::int64_t cents, const std::string& currency);

// "2026-03-01" for a day, and back (strictly four, two and two digits).
std::string dayText(std::chrono::sys_days day);
std::optional<std::chrono::sys_days> parseDay(std::string_view text);

struct SimOrg {
    std::int64_t id = 0;
    std::string name;
    std::string currency;
    std::vector<std::string> roles;
};

struct SimApp {
    std::string adamId;  // App Store id, digits
    std::int64_t orgId = 0;
    std::string name;
    std::string bundleId;
    std::vector<std::string> searchTerms;
};

struct SimCampaign {
    std::int64_t id = 0;
    std::int64_t orgId = 0;
    std::string adamId;
    std::string name;
    std::string status;  // "ENABLED" / "PAUSED"
    std::vector<std::string> countries;
    std::int64_t dailyBudgetCents = 0;
    std::optional<std::int64_t> budgetCents;
    bool deleted = false;
};

struct SimAdGroup {
    std::int64_t id = 0;
    std::int64_t orgId = 0;
    std::int64_t campaignId = 0;
    std::string name;
    std::string status;
    std::int64_t defaultBidCents = 0;
    bool deleted = false;
};

struct SimKeyword {
    std::int64_t id = 0;
    std::int64_t orgId = 0;
    std::int64_t campaignId = 0;
    std::int64_t adGroupId = 0;
    std::string text;
    std::string matchType;                 // "EXACT" / "BROAD"
    std::optional<std::int64_t> bidCents;  // none: the ad group's default bid applies
    std::string status;                    // "ENABLED" / "PAUSED"
    bool deleted = false;
    std::string modificationTime;  // empty: never modified since it was generated
};

struct SimNegativeKeyword {
    std::int64_t id = 0;
    std::int64_t orgId = 0;
    std::int64_t campaignId = 0;
    std::optional<std::int64_t> adGroupId;  // none: campaign level
    std::string text;
    std::string matchType;
    std::string status;
    bool deleted = false;
};

// Totals of one entity over some days.
struct SimMetrics {
    std::int64_t impressions = 0;
    std::int64_t taps = 0;
    std::int64_t installs = 0;
    std::int64_t spendCents = 0;
    SimMetrics& operator+=(const SimMetrics& other);
};

// The whole generated world: every ad account of the API user with its apps, campaigns, ad
// groups, keywords and search terms. The same seed and sizes always give the same account;
// the numbers of a keyword on a given day depend only on the seed, the keyword and the day.
// Not thread-safe: the server guards it.
class SimAccount {
public:
    static SimAccount generate(std::uint64_t seed, const SimSizes& sizes, std::chrono::sys_days lastDay);

    std::uint64_t seed = 0;
    int autoTerms = 2;  // as in SimSizes
    std::int64_t userId = 0;
    std::chrono::sys_days firstDay{};
    std::chrono::sys_days lastDay{};
    std::vector<SimOrg> orgs;
    std::vector<SimApp> apps;
    std::vector<SimCampaign> campaigns;
    std::vector<SimAdGroup> adGroups;
    std::vector<SimKeyword> keywords;
    std::vector<SimNegativeKeyword> negativeKeywords;

    const SimOrg* org(std::int64_t id) const;
    // The currency of an organisation; "USD" for one the account does not hold.
    std::string currencyOf(std::int64_t orgId) const;
    const SimApp* app(std::string_view adamId) const;
    SimCampaign* campaign(std::int64_t id);
    SimAdGroup* adGroup(std::int64_t id);
    SimKeyword* keyword(std::int64_t id);
    const SimCampaign* campaign(std::int64_t id) const;
    const SimAdGroup* adGroup(std::int64_t id) const;

    // Indices into `keywords` of one campaign's keywords, in creation order.
    const std::vector<std::size_t>& keywordsOfCampaign(std::int64_t campaignId) const;
    // Indices into `adGroups` of one campaign's ad groups.
    const std::vector<std::size_t>& adGroupsOfCampaign(std::int64_t campaignId) const;
    // The countries the app's campaigns target, sorted.
    std::vector<std::string> countriesOfApp(std::string_view adamId) const;

    // New records; ids come from one counter above every generated id.
    SimCampaign& addCampaign(SimCampaign campaign);
    SimAdGroup& addAdGroup(SimAdGroup group);
    SimKeyword& addKeyword(SimKeyword keyword);
    SimNegativeKeyword& addNegativeKeyword(SimNegativeKeyword keyword);

    // The API's JSON of each record.
    Json campaignJson(const SimCampaign& campaign) const;
    Json adGroupJson(const SimAdGroup& group) const;
    Json keywordJson(const SimKeyword& keyword) const;
    Json negativeKeywordJson(const SimNegativeKeyword& keyword) const;

    // A keyword's numbers on one day: nothing outside the active days, nothing while it, its
    // ad group or its campaign is paused (a paused campaign stopped half-way through).
    SimMetrics keywordMetrics(const SimKeyword& keyword, std::chrono::sys_days day) const;
    SimMetrics keywordMetrics(const SimKeyword& keyword, std::chrono::sys_days from, std::chrono::sys_days to) const;
    // The part of a keyword's day that one matched search term in one country brings.
    SimMetrics searchTermMetrics(const SimKeyword& keyword, std::string_view term, std::string_view country,
                                 std::chrono::sys_days from, std::chrono::sys_days to) const;

    // Deterministic hashing of the seed with any number of values.
    std::uint64_t hash(std::initializer_list<std::uint64_t> values) const;
    static std::uint64_t hashText(std::string_view text);

private:
    std::int64_t nextId_ = 1;
    std::unordered_map<std::int64_t, std::size_t> orgIndex_, campaignIndex_, adGroupIndex_, keywordIndex_;
    std::unordered_map<std::string, std::size_t> appIndex_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> keywordsByCampaign_, adGroupsByCampaign_;
};

}  // namespace zentor::sim
