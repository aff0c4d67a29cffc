#pragma once

#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/Sleeper.h"
#include "ZentorCore/revenuecat/RevenueCatChartAnswer.h"
#include "ZentorCore/revenuecat/RevenueCatRecords.h"
#include "ZentorCore/revenuecat/RevenueCatTokenSource.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace zentor {

class RevenueCatRateLimiter;
struct RevenueCatAttribution;
struct RevenueCatTarget;
struct RevenueCatKeywordKey;
struct AttributedMetrics;
struct CampaignNode;

// The segments and values of one chart's breakdown, as its options list them.
struct RCChartOptions {
    struct Entry {
        std::string id;    // what is sent to RevenueCat
        std::string name;  // what a person reads
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> segments;
    std::vector<Entry> filters;
    friend bool operator==(const RCChartOptions&, const RCChartOptions&) = default;
};

// A chart filter: the chart is restricted to these values of one dimension.
struct RCChartFilter {
    std::string name;
    std::vector<std::string> values;
};

// The only way the application reads RevenueCat's REST API v2: GET requests with a bearer
// credential, answers 429 waited out through the sleeper up to `maxRetries` times. A plain
// value; copies behave alike. Every call blocks and may be cancelled through its stop token
// (the transport and the sleeper then throw CancelledError).
class RevenueCatClient {
public:
    // RevenueCat's API host with the path "/v2" (ServiceEndpoints: a local server in tests).
    static std::string defaultBaseURL();

    static constexpr const char* campaignSegment = "apple_search_ads_campaign";
    static constexpr const char* adGroupSegment = "apple_search_ads_ad_group";
    static constexpr const char* keywordSegment = "apple_search_ads_keyword";
    static constexpr const char* campaignFilter = "apple_search_ads_campaign";
    static constexpr const char* adGroupFilter = "apple_search_ads_ad_group";

    RevenueCatClient(RevenueCatTokenSource tokenSource, std::shared_ptr<HTTPTransport> transport, std::string baseURL,
                     int maxRetries, std::shared_ptr<RevenueCatRateLimiter> limiter, Sleeper sleeper);
    // The same with RevenueCatTokenSource::fixed(apiKey).
    static RevenueCatClient withAPIKey(const std::string& apiKey, std::shared_ptr<HTTPTransport> transport,
                                       std::string baseURL, int maxRetries,
                                       std::shared_ptr<RevenueCatRateLimiter> limiter, Sleeper sleeper);

    const RevenueCatTokenSource& tokenSource() const { return tokenSource_; }
    const std::string& baseURL() const { return baseURL_; }
    int maxRetries() const { return maxRetries_; }

    // Every project, and every app of one project, over all the pages of the list. Throws
    // RevenueCatError (decoding "not JSON" when a body is not JSON, or when a "next_page" link
    // leads off the list or back to a page already read; an unexpected shape gives no items).
    std::vector<RCProject> projects(std::stop_token stop = {}) const;
    std::vector<RCApp> apps(const std::string& projectId, std::stop_token stop = {}) const;

    struct FoundApp;
    // The first app, over the keys, their projects and apps in order, whose bundle id equals
    // `bundleId` ignoring case. A key found in `sources` uses that source instead of the key.
    // Throws noKey without keys, the first failed listing, else appNotFound.
    static FoundApp findApp(const std::string& bundleId, const std::vector<std::string>& keys,
                            const std::map<std::string, RevenueCatTokenSource>& sources,
                            std::shared_ptr<HTTPTransport> transport, const std::string& baseURL,
                            const Sleeper& sleeper, std::stop_token stop = {});

    // One chart over a day range, after a slot of the rate limiter (this client's, else the
    // shared one of the base address and project). A 400 is answered first by switching to a
    // segment the message names as supported, then by dropping the soft filters.
    RCChartResult chart(const std::string& projectId, const std::string& chart, const std::string& start,
                        const std::string& end, const std::optional<std::string>& segment,
                        const std::vector<RCChartFilter>& filters, const std::vector<RCChartFilter>& softFilters,
                        const std::optional<std::string>& measureHint, const std::optional<std::string>& currency,
                        const std::map<std::string, std::string>& selectors, std::stop_token stop = {}) const;

    // The segments and filters one chart offers. Not rate-limited.
    RCChartOptions options(const std::string& projectId, const std::string& chart, std::stop_token stop = {}) const;

    // The best entry for a kind ("campaign", "ad group", "keyword" or any word), preferring
    // Apple Search Ads ones; nothing when none matches.
    static std::optional<RCChartOptions::Entry> pick(const std::vector<RCChartOptions::Entry>& entries,
                                                     const std::string& kind);
    // "first_app_id" for "initial_conversion", else "app_id".
    static std::string appFilterName(const std::string& chart);
    // Rows that stand for no campaign: empty, "unspecified", "unknown", "none", "(none)",
    // "null", "other", "total" (trimmed of spaces and tabs, any case).
    static bool isUnspecified(const std::string& name);
    // "organic" or "total", trimmed and in any case.
    static bool isOrganic(const std::string& name);

    // The attribution of a target's project (RevenueCatClient_Attribution.cpp).
    static RevenueCatAttribution attribution(const RevenueCatTarget& target, const std::string& start,
                                             const std::string& end, std::shared_ptr<HTTPTransport> transport,
                                             const std::string& baseURL, bool scopeKeywordsByCampaign, int maxCampaigns,
                                             bool unscopedKeywords, const Sleeper& sleeper, std::stop_token stop = {});
    // The attribution of the first project, over the keys in order, holding the bundle id.
    static RevenueCatAttribution attribution(const std::string& bundleId, const std::string& start,
                                             const std::string& end, const std::vector<std::string>& keys,
                                             std::shared_ptr<HTTPTransport> transport, const std::string& baseURL,
                                             bool scopeKeywordsByCampaign, int maxCampaigns, bool unscopedKeywords,
                                             const Sleeper& sleeper, std::stop_token stop = {});
    // The same search with this client's own credential.
    RevenueCatAttribution attribution(const std::string& bundleId, const std::string& start, const std::string& end,
                                      bool scopeKeywordsByCampaign, int maxCampaigns, bool unscopedKeywords,
                                      std::stop_token stop = {}) const;
    RevenueCatAttribution projectAttribution(const std::string& projectId, const std::string& start,
                                             const std::string& end, bool scopeKeywordsByCampaign, int maxCampaigns,
                                             bool unscopedKeywords, std::stop_token stop = {}) const;

    // The keyword rows of one campaign, and of each of `splitAdGroups` within it.
    static std::map<RevenueCatKeywordKey, AttributedMetrics> campaignKeywords(
        const RevenueCatTarget& target, const std::string& campaign, const std::string& start, const std::string& end,
        const std::vector<std::string>& splitAdGroups, std::shared_ptr<HTTPTransport> transport,
        const std::string& baseURL, std::shared_ptr<RevenueCatRateLimiter> limiter, const Sleeper& sleeper,
        std::stop_token stop = {});
    std::map<RevenueCatKeywordKey, AttributedMetrics> campaignKeywords(const std::string& projectId,
                                                                       const std::string& campaign,
                                                                       const std::string& start, const std::string& end,
                                                                       const std::vector<std::string>& splitAdGroups,
                                                                       std::stop_token stop = {}) const;
    // The campaign's ad groups that share a keyword text (trimmed, lower-cased) with another
    // of its ad groups, each once, in code-point order.
    static std::vector<std::string> adGroupsNeedingSplit(const CampaignNode& campaign);

    // Per-name metrics of one segment level: the named rows, the unattributed total and the
    // currency of the first metric chart that names one.
    struct SegmentMetrics;
    SegmentMetrics segmentMetrics(const std::string& projectId, const std::string& start, const std::string& end,
                                  const std::string& segment, const std::vector<RCChartFilter>& filters,
                                  std::stop_token stop) const;

    // The page size asked of RevenueCat's lists (projects, apps); it answers at most this many
    // items a page and links the next page.
    static constexpr int listPageLimit = 100;

private:
    using QueryItems = std::vector<std::pair<std::string, std::string>>;
    // The body of a 2xx answer to GET baseURL/segments…?query.
    Bytes get(const std::vector<std::string>& pathSegments, const QueryItems& query, std::stop_token stop) const;
    // Every item of a list, following its "next_page" links.
    nlohmann::json listItems(const std::vector<std::string>& pathSegments, std::stop_token stop) const;

    RevenueCatTokenSource tokenSource_;
    std::shared_ptr<HTTPTransport> transport_;
    std::string baseURL_;
    int maxRetries_;
    std::shared_ptr<RevenueCatRateLimiter> limiter_;
    Sleeper sleeper_;
};

struct RevenueCatClient::FoundApp {
    RevenueCatClient client;
    RCProject project;
    RCApp app;
};

}  // namespace zentor
