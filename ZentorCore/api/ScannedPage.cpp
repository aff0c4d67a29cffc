/*
 * Turns one simdjson-parsed answer page into model rows in two steps. scan() parses the body,
 * checks the envelope and notes the row count and paging block; rows() later walks the kept row
 * array and decodes it through the readRow specialisation for the requested type. Both steps share
 * the State, whose parser owns the memory the row handles point into. The small readers split
 * failures by level: a bad nested record is dropped by tolerant(), while a row that is not an
 * object, or lacks a required id, ends the whole decode with JSONDecodingError.
 */
#include "ZentorCore/api/ScannedPage.h"

#include "ZentorCore/api/AdGroup.h"
#include "ZentorCore/api/FastJSON.h"
#include "ZentorCore/api/ImpressionShare.h"
#include "ZentorCore/api/Keyword.h"
#include "ZentorCore/api/LenientRules.h"
#include "ZentorCore/api/ReportRows.h"

#include <string_view>

namespace zentor {

namespace {

using simdjson::dom::element;

using fastjson::member;
using fastjson::scalarOf;

// An absent key becomes a default JSONScalar, so the conversion rules get one input type and the
// wrappers below need no separate check for missing members. The readers call requireObject before
// coming here.
JSONScalar scalarAt(element object, std::string_view key) {
    std::optional<element> value = member(object, key);
    return value ? scalarOf(*value) : JSONScalar{};
}

std::optional<std::int64_t> lenientInt(element object, std::string_view key) {
    return lenient::toInt(scalarAt(object, key));
}
std::optional<std::string> lenientString(element object, std::string_view key) {
    return lenient::toString(scalarAt(object, key));
}
std::optional<double> lenientDouble(element object, std::string_view key) {
    return lenient::toDouble(scalarAt(object, key));
}
std::optional<bool> lenientBool(element object, std::string_view key) { return lenient::toBool(scalarAt(object, key)); }

// Comes first in the record readers, and its effect depends on the caller. Under tolerant() the
// throw means an empty field: a keyword with "bid": 5 keeps its other values and has no bid.
// Directly in a row it escapes, so a row that is just 5 makes rows() fail.
void requireObject(element value) {
    if (!value.is_object()) throw JSONDecodingError(lenient::notAnObject);
}

// For records that are useless without their identity: keywords and ad groups. The report readers
// take their ids with lenientInt instead, where a missing id is an empty optional. The error text
// is just the key name.
std::int64_t requiredId(element object) {
    if (auto id = lenientInt(object, "id")) return *id;
    throw JSONDecodingError("id");
}

// A nested record read with `read` when present and not null; any failure inside gives
// nothing.
template <typename Read>
auto tolerant(element object, std::string_view key, Read read) -> std::optional<decltype(read(object))> {
    std::optional<element> value = member(object, key);
    if (!value || value->is_null()) return std::nullopt;
    // Catching everything here limits the damage to one layer. As these calls nest, an unreadable
    // bid inside a search term's keyword empties that bid, while the keyword, the metadata and the
    // row survive.
    try {
        return read(*value);
    } catch (...) {
        return std::nullopt;
    }
}

// ----- The models, field by field as their fromJson reads them -----

Money readMoney(element json) {
    requireObject(json);
    Money money;
    money.amount = lenient::moneyAmount(scalarAt(json, "amount"));
    // Read with plainString rather than the toString rule behind lenientString, as are the two
    // timestamps of a keyword. They are separate rules, so swapping one for the other can change
    // which values are accepted.
    money.currency = lenient::plainString(scalarAt(json, "currency")).value_or("");
    return money;
}

// Counters that cannot be read stay empty rather than becoming zero, so a consumer can tell "not
// reported" from a real 0.
ReportMetrics readMetrics(element json) {
    requireObject(json);
    ReportMetrics metrics;
    metrics.localSpend = tolerant(json, "localSpend", readMoney);
    metrics.impressions = lenientInt(json, "impressions");
    metrics.taps = lenientInt(json, "taps");
    metrics.tapInstalls = lenientInt(json, "tapInstalls");
    metrics.totalInstalls = lenientInt(json, "totalInstalls");
    return metrics;
}

SearchTermRow::KeywordRef readKeywordRef(element json) {
    requireObject(json);
    SearchTermRow::KeywordRef ref;
    ref.id = lenientInt(json, "id");
    ref.text = lenientString(json, "text");
    ref.matchType = lenientString(json, "matchType");
    ref.adGroupId = lenientInt(json, "adGroupId");
    ref.bid = tolerant(json, "bid", readMoney);
    return ref;
}

SearchTermRow::Metadata readSearchTermMetadata(element json) {
    requireObject(json);
    SearchTermRow::Metadata metadata;
    metadata.campaignId = lenientInt(json, "campaignId");
    metadata.adGroupId = lenientInt(json, "adGroupId");
    metadata.searchTermText = lenientString(json, "searchTermText");
    metadata.searchTermSource = lenientString(json, "searchTermSource");
    metadata.countryOrRegion = lenientString(json, "countryOrRegion");
    metadata.keyword = tolerant(json, "keyword", readKeywordRef);
    return metadata;
}

KeywordReportRow::Metadata readKeywordRowMetadata(element json) {
    requireObject(json);
    KeywordReportRow::Metadata metadata;
    metadata.id = lenientInt(json, "id");
    metadata.text = lenientString(json, "text");
    metadata.matchType = lenientString(json, "matchType");
    metadata.campaignId = lenientInt(json, "campaignId");
    metadata.adGroupId = lenientInt(json, "adGroupId");
    return metadata;
}

KeywordReportRow::Insights::BidRecommendation readBidRecommendation(element json) {
    requireObject(json);
    return KeywordReportRow::Insights::BidRecommendation{lenientDouble(json, "suggestedBidAmount")};
}

KeywordReportRow::Insights readInsights(element json) {
    requireObject(json);
    return KeywordReportRow::Insights{tolerant(json, "bidRecommendation", readBidRecommendation)};
}

EntityReportRow::Metadata readEntityMetadata(element json) {
    requireObject(json);
    // Filled by position, and the three values share one type: reordering the fields of Metadata
    // would still compile but put ids in the wrong places.
    return EntityReportRow::Metadata{lenientInt(json, "id"), lenientInt(json, "campaignId"),
                                     lenientInt(json, "adGroupId")};
}

BidStrategy readBidStrategy(element json) {
    requireObject(json);
    BidStrategy strategy;
    strategy.bidStrategyType = lenientString(json, "bidStrategyType");
    strategy.bidStrategyGoal = lenientString(json, "bidStrategyGoal");
    strategy.bid = tolerant(json, "bid", readMoney);
    return strategy;
}

// Declared without a general body, so a row type needs its own specialisation below before rows()
// can decode it. The specialisations have to stand ahead of the rows() instantiations at the end.
template <typename Row>
Row readRow(element json);

template <>
ImpressionShareRow readRow<ImpressionShareRow>(element json) {
    requireObject(json);
    ImpressionShareRow row;
    row.day = lenientString(json, "day");
    row.week = lenientString(json, "week");
    row.appName = lenientString(json, "appName");
    row.promotedObjectId = lenientString(json, "promotedObjectId");
    row.countryOrRegion = lenientString(json, "countryOrRegion");
    row.searchTerm = lenientString(json, "searchTerm");
    row.lowImpressionShare = lenientDouble(json, "lowImpressionShare");
    row.highImpressionShare = lenientDouble(json, "highImpressionShare");
    row.rank = lenientInt(json, "rank");
    row.searchPopularity1to5 = lenientInt(json, "searchPopularity1to5");
    return row;
}

template <>
SearchTermRow readRow<SearchTermRow>(element json) {
    requireObject(json);
    SearchTermRow row;
    row.metadata = tolerant(json, "metadata", readSearchTermMetadata);
    row.totalMetrics = tolerant(json, "totalMetrics", readMetrics);
    return row;
}

template <>
KeywordReportRow readRow<KeywordReportRow>(element json) {
    requireObject(json);
    KeywordReportRow row;
    row.metadata = tolerant(json, "metadata", readKeywordRowMetadata);
    row.totalMetrics = tolerant(json, "totalMetrics", readMetrics);
    row.insights = tolerant(json, "insights", readInsights);
    return row;
}

template <>
EntityReportRow readRow<EntityReportRow>(element json) {
    requireObject(json);
    EntityReportRow row;
    row.metadata = tolerant(json, "metadata", readEntityMetadata);
    row.totalMetrics = tolerant(json, "totalMetrics", readMetrics);
    return row;
}

template <>
Keyword readRow<Keyword>(element json) {
    requireObject(json);
    Keyword keyword;
    keyword.id = requiredId(json);
    keyword.campaignId = lenientInt(json, "campaignId");
    keyword.adGroupId = lenientInt(json, "adGroupId");
    // Text and match type are plain strings in the model, so an unreadable one becomes empty text
    // and the row is kept. Status and the fields held as optionals keep the difference between
    // absent and present.
    keyword.text = lenientString(json, "text").value_or("");
    keyword.matchType = lenientString(json, "matchType").value_or("");
    keyword.bid = tolerant(json, "bid", readMoney);
    keyword.status = lenientString(json, "status");
    keyword.deleted = lenientBool(json, "deleted");
    keyword.creationTime = lenient::plainString(scalarAt(json, "creationTime"));
    keyword.modificationTime = lenient::plainString(scalarAt(json, "modificationTime"));
    return keyword;
}

template <>
AdGroup readRow<AdGroup>(element json) {
    requireObject(json);
    AdGroup group;
    group.id = requiredId(json);
    group.name = lenientString(json, "name").value_or("");
    group.campaignId = lenientInt(json, "campaignId");
    group.status = lenientString(json, "status");
    // A strategy that is not an object leaves the group without one; a strategy with an unreadable
    // bid is kept with its type and goal.
    group.bidStrategy = tolerant(json, "bidStrategy", readBidStrategy);
    group.deleted = lenientBool(json, "deleted");
    return group;
}

}  // namespace

// Lives on the heap so that moving a ScannedPage hands over a pointer and leaves the parser where
// it is. The parser has to outlive the row handle and must not parse another body meanwhile, since
// that would replace the document the handle refers to.
struct ScannedPage::State {
    fastjson::PooledParser parser;

    std::optional<element> rows;  // the row array; none for a report page without rows
    std::size_t rowCount = 0;
    std::optional<Pagination> pagination;
    // Set to false for a paging block that is neither null nor an object. pagination() is empty in
    // that case too, so this flag is what tells an unreadable block from an absent one.
    bool pagingReadable = true;
};

ScannedPage::ScannedPage(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defaulted here, where State is complete, because unique_ptr needs the full type to delete it. A
// moved-from page holds no State: it may be assigned to or destroyed, but its accessors and rows()
// would dereference null.
ScannedPage::ScannedPage(ScannedPage&&) noexcept = default;
ScannedPage& ScannedPage::operator=(ScannedPage&&) noexcept = default;
ScannedPage::~ScannedPage() = default;

// Two ways of failing must stay apart: an empty return asks the caller to try the other reader,
// while a throw is a final verdict on a body that did parse.
std::optional<ScannedPage> ScannedPage::scan(const Bytes& body, PageShape shape) {
    auto state = std::make_unique<State>();
    const std::optional<element> parsed = fastjson::parse(*state->parser, body);
    if (!parsed) return std::nullopt;
    const element root = *parsed;

    // The envelope, in the order the DOM reader checks it.
    requireObject(root);
    std::optional<element> result = member(root, "result");
    if (!result) throw JSONDecodingError("result");
    // A null result is an error in both shapes, unlike null "rows" inside a report, which count as
    // an empty page: {"result": {"rows": null}} gives a row count of 0.
    if (shape == PageShape::list) {
        if (!result->is_array()) throw JSONDecodingError(lenient::notAnArray);
        state->rows = *result;
    } else {
        requireObject(*result);
        std::optional<element> rows = member(*result, "rows");
        if (rows && !rows->is_null()) {
            if (!rows->is_array()) throw JSONDecodingError(lenient::notAnArray);
            state->rows = *rows;
        }
    }
    if (state->rows) {
        // Skipping the error check is sound because both branches above store an element after
        // is_array() has confirmed it. The same holds in rows().
        simdjson::dom::array array = state->rows->get_array().value_unsafe();
        state->rowCount = array.size();
    }

    if (std::optional<element> pagination = member(root, "pagination"); pagination && !pagination->is_null()) {
        if (pagination->is_object()) {
            // Also positional with three like-typed values: offset, page size, total count. Each
            // may be empty by itself, and an object with none of them still counts as a readable
            // paging block.
            state->pagination = Pagination{lenientInt(*pagination, "offset"), lenientInt(*pagination, "pageSize"),
                                           lenientInt(*pagination, "totalCount")};
        } else {
            // Remembered instead of thrown, because a failing row must be reported first and the
            // rows are not decoded yet. With "pagination": 7 and a keyword lacking its id, rows()
            // reports "id"; with good rows it reports the paging block.
            state->pagingReadable = false;
        }
    }
    return ScannedPage(std::move(state));
}

bool ScannedPage::pagingReadable() const { return state_->pagingReadable; }
std::size_t ScannedPage::rowCount() const { return state_->rowCount; }
const std::optional<Pagination>& ScannedPage::pagination() const { return state_->pagination; }

// Decodes afresh on each call and leaves the State unchanged. The result is all or nothing: when a
// row throws, those already decoded are discarded. A page without a row array still passes through
// the paging check.
template <typename Row>
std::vector<Row> ScannedPage::rows() const {
    std::vector<Row> out;
    if (state_->rows) {
        out.reserve(state_->rowCount);
        simdjson::dom::array array = state_->rows->get_array().value_unsafe();
        for (element item : array) out.push_back(readRow<Row>(item));
    }
    // The DOM reader reads the result before the paging block, so a failing row wins.
    if (!state_->pagingReadable) throw JSONDecodingError(lenient::notAnObject);
    return out;
}

// The template body is visible in this source file alone, so other callers link against these
// instantiations. A new row type needs a readRow specialisation, a line here and a hasFastReader
// entry in the header.
template std::vector<ImpressionShareRow> ScannedPage::rows<ImpressionShareRow>() const;
template std::vector<SearchTermRow> ScannedPage::rows<SearchTermRow>() const;
template std::vector<KeywordReportRow> ScannedPage::rows<KeywordReportRow>() const;
template std::vector<EntityReportRow> ScannedPage::rows<EntityReportRow>() const;
template std::vector<Keyword> ScannedPage::rows<Keyword>() const;
template std::vector<AdGroup> ScannedPage::rows<AdGroup>() const;

}  // namespace zentor
