#pragma once

#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/api/Account.h"
#include "ZentorCore/api/AdGroup.h"
#include "ZentorCore/api/AdsAPIError.h"
#include "ZentorCore/api/BulkResults.h"
#include "ZentorCore/api/Campaign.h"
#include "ZentorCore/api/ExistingNegativeKeyword.h"
#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/JSONValue.h"
#include "ZentorCore/api/Keyword.h"
#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/ReportRows.h"
#include "ZentorCore/api/ScannedPage.h"
#include "ZentorCore/api/Wire.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/HTTP.h"
#include "ZentorCore/platform/Sleeper.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor {

// One page of a list or report answer: its rows and its paging block.
template <typename Row>
struct QueryPage {
    std::vector<Row> rows;
    std::optional<Pagination> pagination;
};

// Makes the request body of a paged query for an offset and a page size.
using QueryBodyMaker = std::function<JSONValue(std::int64_t offset, int pageSize)>;

// The one door to the Apple Ads Campaign Management API. Every operation builds a method, a
// path and an optional JSON body and hands them to request(), which adds the bearer token
// and the account header, waits out rate limits, retries transient failures, renews the
// token once after a 401 and turns every refusal into an AdsAPIError.
//
// A plain value: it holds no cache and no mutable state and is copied freely; copies share
// the transport, the token provider and the sleeper. Every call blocks the calling thread
// (never call it on the UI thread) and takes a stop token last; a stop request ends the
// call with CancelledError from whichever wait or transfer it is in.
class AdsAPIClient {
public:
    // Apple's documented API host; the application passes this to the constructor.
    static constexpr std::string_view defaultBaseURL = "https://api.ads.apple.com/v1";
    // The wait before attempt k + 1 after attempt k failed is retryDelays[k - 1]. With
    // maxTries attempts at most four waits happen, so the last delay is never used.
    static constexpr std::array<double, 5> retryDelays{1, 2, 4, 8, 16};
    static constexpr int maxTries = 5;

    AdsAPIClient(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<AccessTokenProviding> tokens,
                 std::optional<std::int64_t> adAccountId, std::string baseURL, Sleeper sleeper);

    // A copy acting on another ad account (or none); everything else is shared.
    AdsAPIClient with(std::optional<std::int64_t> account) const;

    const std::shared_ptr<HTTPTransport>& transport() const { return transport_; }
    const std::shared_ptr<AccessTokenProviding>& tokens() const { return tokens_; }
    std::optional<std::int64_t> adAccountId() const { return adAccountId_; }
    const std::string& baseURL() const { return baseURL_; }
    const Sleeper& sleeper() const { return sleeper_; }

    // The request pipeline, for the endpoint operations of this class. Returns the body of a
    // 2xx answer. `needsAccount`: the call acts on the selected ad account (sends
    // X-AP-Context, fails with missingAdAccount without one). `retryNetwork`: a timed-out,
    // lost or refused connection may be tried again; creations pass false because Apple may
    // already have acted on a request whose answer was lost.
    // Throws AdsAPIError, the token provider's error, TransportError or CancelledError.
    Bytes request(std::string_view method, std::string_view path, const std::optional<JSONValue>& body,
                  bool needsAccount, bool retryNetwork, std::stop_token stop = {}) const;

    // Reads a successful body with `read` (a function of the parsed JSON). A body that is not
    // JSON or does not have the shape `read` expects becomes AdsAPIError::decoding with the
    // reader's description.
    // The template's body is in AnswerDecoding.h.
    template <typename Read>
    static auto decode(const Bytes& body, Read read) -> decltype(read(std::declval<const Json&>()));

    // ----- Paged queries (Queries.h, AdsAPIClient_Queries.cpp) -----

    // Sends `path` page after page until the list is complete and returns every page's rows
    // in the order received. `readPage` reads one answer (listPage / rowsPage in Queries.h).
    // All or nothing: an error on any page ends the query and drops the rows already read.
    // The template's body is in Queries.h.
    template <typename Row>
    std::vector<Row> pagedQuery(std::string_view path, int pageSize, const QueryBodyMaker& body,
                                const std::function<QueryPage<Row>(const Json&)>& readPage,
                                std::stop_token stop = {}) const;

    // The same for pages of `shape` read by the model's own reader. For the large row types
    // (hasFastReader) each page is first read only as far as the paging rule needs, the next
    // page is asked for, and the page's rows are decoded while that request is on the wire:
    // still one request at a time, all or nothing, and a stop discards every decoded page.
    template <typename Row>
    std::vector<Row> pagedQuery(std::string_view path, int pageSize, const QueryBodyMaker& body, PageShape shape,
                                std::stop_token stop = {}) const;

    // Every keyword of a campaign, deleted and paused ones included, in Apple's order.
    std::vector<Keyword> keywords(std::int64_t campaignId, std::stop_token stop = {}) const;
    // Every ad group of a campaign.
    std::vector<AdGroup> adGroups(std::int64_t campaignId, std::stop_token stop = {}) const;
    // Every campaign of the ad account that promotes an App Store app; only those promoting
    // `forApp` (an App Store id) when one is given.
    std::vector<Campaign> campaigns(const std::optional<std::string>& forApp, std::stop_token stop = {}) const;

    // The live negative keywords of a campaign (those on none of its ad groups), and those of
    // one ad group of a campaign with absent campaign and ad group ids filled in
    // (AdsAPIClient_NegativeKeywords.cpp). Deleted ones are left out.
    std::vector<ExistingNegativeKeyword> campaignNegativeKeywords(std::int64_t campaignId,
                                                                  std::stop_token stop = {}) const;
    std::vector<ExistingNegativeKeyword> adGroupNegativeKeywords(std::int64_t campaignId, std::int64_t adGroupId,
                                                                 std::stop_token stop = {}) const;

    // ----- Reports (Reports.h, AdsAPIClient_Reports.cpp) -----

    // Which search terms matched which keyword, per country, over the UTC days start...end.
    std::vector<SearchTermRow> searchTermReport(std::int64_t campaignId, TimePoint start, TimePoint end,
                                                std::optional<ReportGranularity> granularity = std::nullopt,
                                                std::stop_token stop = {}) const;
    // Each keyword's numbers and suggested bid over the UTC days start...end.
    std::vector<KeywordReportRow> keywordReport(std::int64_t campaignId, TimePoint start, TimePoint end,
                                                std::optional<ReportGranularity> granularity = std::nullopt,
                                                std::stop_token stop = {}) const;
    // The app's impression share, rank and search popularity per search term and country.
    // Long ranges are asked for in the chunks the report accepts, one after the other.
    // Throws DateRangeError when end is before start (nothing is sent).
    std::vector<ImpressionShareRow> impressionShare(const std::string& adamId,
                                                    const std::vector<std::string>& countries, TimePoint start,
                                                    TimePoint end, ImpressionShareGranularity granularity,
                                                    ImpressionShareReportType reportType,
                                                    std::stop_token stop = {}) const;

    // ----- The API user (AdsAPIClient_Accounts.cpp); never account-scoped -----

    Me me(std::stop_token stop = {}) const;
    // Every ad account the API user may act for, in the answer's order.
    std::vector<ACLEntry> acls(std::stop_token stop = {}) const;

    // ----- Batched queries and entity reports (AdsAPIClient_BatchedQueries.cpp) -----

    // The ad groups (keywords) of many campaigns, 50 campaign ids per query; a batch Apple
    // refuses with status 400 is loaded campaign by campaign instead. Pass a vector: a braced
    // single id such as {42} picks the single-campaign overload above.
    std::vector<AdGroup> adGroups(const std::vector<std::int64_t>& campaignIds, std::stop_token stop = {}) const;
    std::vector<Keyword> keywords(const std::vector<std::int64_t>& campaignIds, std::stop_token stop = {}) const;
    // Spend, impressions, taps and installs per campaign over start...end, for the given
    // campaigns, 50 ids per report query; no ids, no request.
    std::vector<EntityReportRow> campaignReport(const std::vector<std::int64_t>& campaignIds, TimePoint start,
                                                TimePoint end, std::stop_token stop = {}) const;
    // The same per ad group of one campaign.
    std::vector<EntityReportRow> adGroupReport(std::int64_t campaignId, TimePoint start, TimePoint end,
                                               std::stop_token stop = {}) const;

    // ----- Bulk keyword-bid update (BulkBidUpdate.h, AdsAPIClient_BulkBidUpdate.cpp) -----

    // Sets new bids on many keywords, `chunkSize` per request (below 2 means 1), and returns
    // one result per update in the order of the updates. A chunk refused for having too many
    // items is sent again in smaller chunks. When the first chunk fails otherwise the call
    // throws; when a later one fails, the results of the chunks Apple already applied are
    // kept: the failing chunk's keywords come back `unknown` with the error's text and the
    // keywords after it as not sent.
    std::vector<BulkUpdateResult> bulkUpdateKeywordBids(const std::vector<KeywordBidUpdate>& updates, int chunkSize,
                                                        std::stop_token stop = {}) const;

private:
    // Sends one chunk of a bulk bid update and maps Apple's answer to one result per update.
    std::vector<BulkUpdateResult> postBidUpdateChunk(const std::vector<KeywordBidUpdate>& chunk,
                                                     std::stop_token stop) const;

    // Waits out an exhausted rate limit after a successful answer.
    void pauseForRateLimit(const HTTPResponse& response, std::stop_token stop) const;

    std::shared_ptr<HTTPTransport> transport_;
    std::shared_ptr<AccessTokenProviding> tokens_;
    std::optional<std::int64_t> adAccountId_;
    std::string baseURL_;
    Sleeper sleeper_;
};

}  // namespace zentor
