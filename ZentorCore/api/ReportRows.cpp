#include "ZentorCore/api/ReportRows.h"

#include "ZentorCore/api/LenientJSONTemplates.h"

#include <cmath>

namespace zentor {

std::string rawValue(ReportGranularity granularity) {
    switch (granularity) {
        case ReportGranularity::daily: return "DAILY";
        case ReportGranularity::weekly: return "WEEKLY";
        case ReportGranularity::monthly: return "MONTHLY";
    }
    return "DAILY";
}

std::optional<ReportGranularity> parseReportGranularity(std::string_view text) {
    for (auto granularity : {ReportGranularity::daily, ReportGranularity::weekly, ReportGranularity::monthly}) {
        if (rawValue(granularity) == text) return granularity;
    }
    return std::nullopt;
}

namespace {

template <typename Record>
void putRecord(Json& object, const char* key, const std::optional<Record>& record) {
    if (record) object[key] = record->toJson();
}

}  // namespace

ReportMetrics ReportMetrics::fromJson(const Json& json) {
    requireObject(json);
    ReportMetrics metrics;
    metrics.localSpend = decodeTolerant(json, "localSpend", Money::fromJson);
    metrics.impressions = decodeLenientInt(json, "impressions");
    metrics.taps = decodeLenientInt(json, "taps");
    metrics.tapInstalls = decodeLenientInt(json, "tapInstalls");
    metrics.totalInstalls = decodeLenientInt(json, "totalInstalls");
    return metrics;
}

Json ReportMetrics::toJson() const {
    Json out = Json::object();
    putRecord(out, "localSpend", localSpend);
    putOptional(out, "impressions", impressions);
    putOptional(out, "taps", taps);
    putOptional(out, "tapInstalls", tapInstalls);
    putOptional(out, "totalInstalls", totalInstalls);
    return out;
}

SearchTermRow::KeywordRef SearchTermRow::KeywordRef::fromJson(const Json& json) {
    requireObject(json);
    KeywordRef ref;
    ref.id = decodeLenientInt(json, "id");
    ref.text = decodeLenientString(json, "text");
    ref.matchType = decodeLenientString(json, "matchType");
    ref.adGroupId = decodeLenientInt(json, "adGroupId");
    ref.bid = decodeTolerant(json, "bid", Money::fromJson);
    return ref;
}

Json SearchTermRow::KeywordRef::toJson() const {
    Json out = Json::object();
    putOptional(out, "id", id);
    putOptional(out, "text", text);
    putOptional(out, "matchType", matchType);
    putOptional(out, "adGroupId", adGroupId);
    putRecord(out, "bid", bid);
    return out;
}

SearchTermRow::Metadata SearchTermRow::Metadata::fromJson(const Json& json) {
    requireObject(json);
    Metadata metadata;
    metadata.campaignId = decodeLenientInt(json, "campaignId");
    metadata.adGroupId = decodeLenientInt(json, "adGroupId");
    metadata.searchTermText = decodeLenientString(json, "searchTermText");
    metadata.searchTermSource = decodeLenientString(json, "searchTermSource");
    metadata.countryOrRegion = decodeLenientString(json, "countryOrRegion");
    metadata.keyword = decodeTolerant(json, "keyword", KeywordRef::fromJson);
    return metadata;
}

Json SearchTermRow::Metadata::toJson() const {
    Json out = Json::object();
    putOptional(out, "campaignId", campaignId);
    putOptional(out, "adGroupId", adGroupId);
    putOptional(out, "searchTermText", searchTermText);
    putOptional(out, "searchTermSource", searchTermSource);
    putOptional(out, "countryOrRegion", countryOrRegion);
    putRecord(out, "keyword", keyword);
    return out;
}

SearchTermRow SearchTermRow::fromJson(const Json& json) {
    requireObject(json);
    SearchTermRow row;
    row.metadata = decodeTolerant(json, "metadata", Metadata::fromJson);
    row.totalMetrics = decodeTolerant(json, "totalMetrics", ReportMetrics::fromJson);
    return row;
}

Json SearchTermRow::toJson() const {
    Json out = Json::object();
    putRecord(out, "metadata", metadata);
    putRecord(out, "totalMetrics", totalMetrics);
    return out;
}

KeywordReportRow::Metadata KeywordReportRow::Metadata::fromJson(const Json& json) {
    requireObject(json);
    Metadata metadata;
    metadata.id = decodeLenientInt(json, "id");
    metadata.text = decodeLenientString(json, "text");
    metadata.matchType = decodeLenientString(json, "matchType");
    metadata.campaignId = decodeLenientInt(json, "campaignId");
    metadata.adGroupId = decodeLenientInt(json, "adGroupId");
    return metadata;
}

Json KeywordReportRow::Metadata::toJson() const {
    Json out = Json::object();
    putOptional(out, "id", id);
    putOptional(out, "text", text);
    putOptional(out, "matchType", matchType);
    putOptional(out, "campaignId", campaignId);
    putOptional(out, "adGroupId", adGroupId);
    return out;
}

KeywordReportRow::Insights::BidRecommendation KeywordReportRow::Insights::BidRecommendation::fromJson(
    const Json& json) {
    requireObject(json);
    return BidRecommendation{decodeLenientDouble(json, "suggestedBidAmount")};
}

Json KeywordReportRow::Insights::BidRecommendation::toJson() const {
    Json out = Json::object();
    // JSON has no text for NaN or infinity (the writer would put null); leave it out.
    if (suggestedBidAmount && std::isfinite(*suggestedBidAmount)) out["suggestedBidAmount"] = *suggestedBidAmount;
    return out;
}

KeywordReportRow::Insights KeywordReportRow::Insights::fromJson(const Json& json) {
    requireObject(json);
    return Insights{decodeTolerant(json, "bidRecommendation", BidRecommendation::fromJson)};
}

Json KeywordReportRow::Insights::toJson() const {
    Json out = Json::object();
    putRecord(out, "bidRecommendation", bidRecommendation);
    return out;
}

KeywordReportRow KeywordReportRow::fromJson(const Json& json) {
    requireObject(json);
    KeywordReportRow row;
    row.metadata = decodeTolerant(json, "metadata", Metadata::fromJson);
    row.totalMetrics = decodeTolerant(json, "totalMetrics", ReportMetrics::fromJson);
    row.insights = decodeTolerant(json, "insights", Insights::fromJson);
    return row;
}

Json KeywordReportRow::toJson() const {
    Json out = Json::object();
    putRecord(out, "metadata", metadata);
    putRecord(out, "totalMetrics", totalMetrics);
    putRecord(out, "insights", insights);
    return out;
}

EntityReportRow::Metadata EntityReportRow::Metadata::fromJson(const Json& json) {
    requireObject(json);
    return Metadata{decodeLenientInt(json, "id"), decodeLenientInt(json, "campaignId"),
                    decodeLenientInt(json, "adGroupId")};
}

EntityReportRow EntityReportRow::fromJson(const Json& json) {
    requireObject(json);
    EntityReportRow row;
    row.metadata = decodeTolerant(json, "metadata", Metadata::fromJson);
    row.totalMetrics = decodeTolerant(json, "totalMetrics", ReportMetrics::fromJson);
    return row;
}

}  // namespace zentor
