#pragma once

#include "ZentorCore/api/AdsAPIClient.h"
#include "ZentorCore/api/Campaign.h"
#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/Keyword.h"
#include "ZentorCore/api/ReportRows.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Days.h"
#include "ZentorCore/platform/Decimal.h"
#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

namespace zentor {

// What one rank check of one promoted app asks for.
struct CheckRequest {
    std::string adamId;                  // the App Store app id
    std::vector<std::string> countries;  // storefronts; empty for all
    ImpressionShareGranularity granularity = ImpressionShareGranularity::weekly;
    int days = 7;  // length of the look-back
    ImpressionShareReportType slot = ImpressionShareReportType::firstSlot;
    RankRules rules;
    TimePoint today;             // the present, for the day range only
    bool includePaused = false;  // whether campaigns that are not running take part
};

struct CheckResult {
    std::vector<KeywordRankStatus> statuses;
    DayRange range;                      // the look-back that was queried
    std::vector<std::string> warnings;   // sentences for the user
    std::optional<std::string> appName;  // as the impression-share report gives it
    // Set by every check (possibly empty); absent only in a result rebuilt from an older cache.
    std::optional<std::vector<std::int64_t>> pausedCampaignIds;
};

struct CheckProgress {
    std::int64_t completed = 0;
    std::int64_t total = 0;
    std::string message;

    double fraction() const { return total > 0 ? static_cast<double>(completed) / static_cast<double>(total) : 0; }
    friend bool operator==(const CheckProgress&, const CheckProgress&) = default;
};

// Called on the check's own thread, never the UI thread.
using CheckProgressHandler = std::function<void(const CheckProgress&)>;

// One app that the account promotes, for the sidebar.
struct AppEntry {
    std::string adamId;
    std::int64_t campaignCount = 0;  // campaigns not deleted
    std::int64_t runningCount = 0;
    std::vector<std::string> campaignNames;  // sorted

    friend bool operator==(const AppEntry&, const AppEntry&) = default;
};

// Runs the rank check of one promoted app in one ad account and lists the apps an account
// promotes. Stateless: two checks on one service may run at once.
class ZentorService {
public:
    // One campaign's share of a check, and the accumulator of the whole check.
    struct CampaignData {
        std::vector<Keyword> keywords;
        std::vector<AdGroup> adGroups;
        std::vector<SearchTermRow> searchTerms;
        std::unordered_map<std::int64_t, Decimal> suggested;  // keyword id to suggested bid
        std::vector<std::string> warnings;
    };

    // At most this many campaigns load at once.
    static constexpr std::size_t maxConcurrentLoads = 4;

    explicit ZentorService(AdsAPIClient client) : client_(std::move(client)) {}

    const AdsAPIClient& client() const { return client_; }

    // Loads the app's campaigns (up to four at a time), their keywords, ad groups and reports,
    // then the impression-share report, and judges every keyword. Progress goes to `progress`
    // (which may be empty). Throws the API client's error unchanged, and CancelledError when
    // `stop` is requested; no partial result either way. However it ends, it then gives the
    // memory it read with back to the system.
    CheckResult check(const CheckRequest& request, const CheckProgressHandler& progress = {},
                      std::stop_token stop = {}) const;

    // Every app the account promotes.
    std::vector<AppEntry> apps(std::stop_token stop = {}) const;

    // The apps of the campaigns that are not deleted and name a promoted app, by app id.
    static std::vector<AppEntry> appEntries(const std::vector<Campaign>& campaigns);

    // Running: the display status when present, else "RUNNING" for status "ENABLED", is exactly
    // "RUNNING".
    static bool isRunning(const Campaign& campaign);
    static bool isDeleted(const Campaign& campaign) { return campaign.deleted.value_or(false); }

private:
    CheckResult runCheck(const CheckRequest& request, const CheckProgressHandler& progress, std::stop_token stop) const;
    CampaignData loadCampaign(const Campaign& campaign, const DayRange& range, std::stop_token stop) const;

    AdsAPIClient client_;
};

}  // namespace zentor
