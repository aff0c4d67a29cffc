#pragma once

#include "ZentorCore/api/LenientJSON.h"
#include "ZentorCore/api/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// The granularity texts of report requests.
enum class ReportGranularity { daily, weekly, monthly };

std::string rawValue(ReportGranularity granularity);  // "DAILY", "WEEKLY", "MONTHLY"
// Exactly one of the raw texts (case-sensitive); anything else gives nothing.
std::optional<ReportGranularity> parseReportGranularity(std::string_view text);

// Report rows keep Apple's nesting (metadata, totals, insights). Nothing in a row can fail it
// except the row not being an object: a malformed block is simply absent.

// The totals of a report row over the report's range.
struct ReportMetrics {
    std::optional<Money> localSpend{};
    std::optional<std::int64_t> impressions{};
    std::optional<std::int64_t> taps{};
    std::optional<std::int64_t> tapInstalls{};
    std::optional<std::int64_t> totalInstalls{};

    friend bool operator==(const ReportMetrics&, const ReportMetrics&) = default;
    static ReportMetrics fromJson(const Json& json);
    Json toJson() const;
};

// One row of a campaign's search-term report.
struct SearchTermRow {
    // The keyword that matched the search term.
    struct KeywordRef {
        std::optional<std::int64_t> id{};
        std::optional<std::string> text{};
        std::optional<std::string> matchType{};
        std::optional<std::int64_t> adGroupId{};
        std::optional<Money> bid{};

        friend bool operator==(const KeywordRef&, const KeywordRef&) = default;
        static KeywordRef fromJson(const Json& json);
        Json toJson() const;
    };

    struct Metadata {
        std::optional<std::int64_t> campaignId{};
        std::optional<std::int64_t> adGroupId{};
        std::optional<std::string> searchTermText{};
        std::optional<std::string> searchTermSource{};
        std::optional<std::string> countryOrRegion{};
        std::optional<KeywordRef> keyword{};

        friend bool operator==(const Metadata&, const Metadata&) = default;
        static Metadata fromJson(const Json& json);
        Json toJson() const;
    };

    std::optional<Metadata> metadata{};
    std::optional<ReportMetrics> totalMetrics{};

    friend bool operator==(const SearchTermRow&, const SearchTermRow&) = default;
    static SearchTermRow fromJson(const Json& json);
    Json toJson() const;
};

// One row of a campaign's keyword report, with Apple's suggested bid.
struct KeywordReportRow {
    struct Metadata {
        std::optional<std::int64_t> id{};  // the keyword id
        std::optional<std::string> text{};
        std::optional<std::string> matchType{};
        std::optional<std::int64_t> campaignId{};
        std::optional<std::int64_t> adGroupId{};

        // The two ids the drill-down reads, without text, match type or campaign.
        static Metadata forKeyword(std::optional<std::int64_t> id, std::optional<std::int64_t> adGroupId) {
            return {id, std::nullopt, std::nullopt, std::nullopt, adGroupId};
        }

        friend bool operator==(const Metadata&, const Metadata&) = default;
        static Metadata fromJson(const Json& json);
        Json toJson() const;
    };

    struct Insights {
        struct BidRecommendation {
            // A bare number in the account's currency, not a money object.
            std::optional<double> suggestedBidAmount{};

            friend bool operator==(const BidRecommendation&, const BidRecommendation&) = default;
            static BidRecommendation fromJson(const Json& json);
            Json toJson() const;
        };

        std::optional<BidRecommendation> bidRecommendation{};

        friend bool operator==(const Insights&, const Insights&) = default;
        static Insights fromJson(const Json& json);
        Json toJson() const;
    };

    std::optional<Metadata> metadata{};
    std::optional<ReportMetrics> totalMetrics{};
    std::optional<Insights> insights{};

    // A keyword's totals as the drill-down reads them: the two ids and the metrics, no insights.
    static KeywordReportRow forKeyword(std::optional<std::int64_t> keywordId, std::optional<std::int64_t> adGroupId,
                                       std::optional<ReportMetrics> metrics) {
        return {Metadata::forKeyword(keywordId, adGroupId), std::move(metrics), std::nullopt};
    }

    friend bool operator==(const KeywordReportRow&, const KeywordReportRow&) = default;
    static KeywordReportRow fromJson(const Json& json);
    Json toJson() const;
};

// One row of the campaign report or of the ad-group report (read only). Which ids a row
// carries depends on the report.
struct EntityReportRow {
    struct Metadata {
        std::optional<std::int64_t> id{};
        std::optional<std::int64_t> campaignId{};
        std::optional<std::int64_t> adGroupId{};

        friend bool operator==(const Metadata&, const Metadata&) = default;
        static Metadata fromJson(const Json& json);
    };

    std::optional<Metadata> metadata{};
    std::optional<ReportMetrics> totalMetrics{};

    friend bool operator==(const EntityReportRow&, const EntityReportRow&) = default;
    static EntityReportRow fromJson(const Json& json);
};

}  // namespace zentor
