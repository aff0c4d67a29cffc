/*
 * Holds the drill tree's row states, its metric arithmetic and its conversion to and from JSON.
 * Writing and reading both walk down from campaigns to ad groups to keywords, each node handling
 * its own fields and passing its child list to a shared template. A node's toJson and fromJson
 * must agree on key names and on which keys are required. A read error at any depth leaves as an
 * exception, so callers get a complete tree or none.
 */
#include "ZentorCore/drill/DrillTree.h"

#include "ZentorCore/api/LenientJSONTemplates.h"
#include "ZentorCore/api/StrictJSON.h"
#include "ZentorCore/platform/Text.h"

namespace zentor {

namespace SJ = StrictJSON;

// These texts must match those in parseRowState, or a state written as text would not parse back.
// The return after the switch covers a value outside the enumerators.
std::string rawValue(RowState state) {
    switch (state) {
        case RowState::running: return "running";
        case RowState::paused: return "paused";
        case RowState::onHold: return "onHold";
    }
    return "running";
}

std::optional<RowState> parseRowState(std::string_view text) {
    if (text == "running") return RowState::running;
    if (text == "paused") return RowState::paused;
    if (text == "onHold") return RowState::onHold;
    return std::nullopt;
}

// The order of the tests matters: a row that is both on hold and flagged as paused must come out
// as on hold. An unknown or empty status counts as running unless the flag is set.
RowState rowStateOf(std::string_view status, bool isPaused) {
    std::string upper = asciiUppercased(status);
    if (upper == "ON_HOLD") return RowState::onHold;
    if (upper == "PAUSED" || isPaused) return RowState::paused;
    return RowState::running;
}

// The local static is built on the first call, and the language guarantees that happens once even
// when threads race. Callers get a reference to the shared value and must copy it before adding to
// it, as sum does.
const DrillMetrics& DrillMetrics::zero() {
    static const DrillMetrics value{};
    return value;
}

DrillMetrics DrillMetrics::sum(const std::vector<DrillMetrics>& metrics) {
    DrillMetrics total = zero();
    for (const auto& item : metrics) total.add(item);
    return total;
}

// Spend is added without conversion, so the operands should share a currency: 10 and 5 give 15
// under whichever currency is kept. Starting from zero(), which has none, lets the first row that
// has a currency set it.
void DrillMetrics::add(const DrillMetrics& other) {
    spend += other.spend;
    impressions += other.impressions;
    taps += other.taps;
    installs += other.installs;
    totalInstalls += other.totalInstalls;
    if (!currency) currency = other.currency;
}

// The guard avoids a division by zero and keeps "no installs" distinct from a cost of 0. Spend 30
// over 12 installs is 2.5.
std::optional<Decimal> DrillMetrics::cpi() const {
    if (installs <= 0) return std::nullopt;
    return spend / Decimal(installs);
}

// Dividing as double keeps the fraction: 5 taps on 200 impressions is 0.025, where integer
// division would give 0.
std::optional<double> DrillMetrics::ttr() const {
    if (impressions <= 0) return std::nullopt;
    return static_cast<double>(taps) / static_cast<double>(impressions);
}

std::optional<Decimal> DrillMetrics::avgCPT() const {
    if (taps <= 0) return std::nullopt;
    return spend / Decimal(taps);
}

// Counts are written even when 0, because fromJson requires their keys. Only the currency may be
// left out.
Json DrillMetrics::toJson() const {
    Json json = Json::object();
    json["spend"] = SJ::decimalJson(spend);
    putOptional(json, "currency", currency);
    json["impressions"] = impressions;
    json["taps"] = taps;
    json["installs"] = installs;
    json["totalInstalls"] = totalInstalls;
    return json;
}

DrillMetrics DrillMetrics::fromJson(const Json& json) {
    SJ::object(json, "metrics");
    DrillMetrics metrics;
    metrics.spend = SJ::requiredDecimal(json, "spend");
    metrics.currency = SJ::optionalString(json, "currency");
    metrics.impressions = SJ::requiredInt(json, "impressions");
    metrics.taps = SJ::requiredInt(json, "taps");
    metrics.installs = SJ::requiredInt(json, "installs");
    metrics.totalInstalls = SJ::requiredInt(json, "totalInstalls");
    return metrics;
}

// An absent number leaves its key out, so it reads back as absent and not as 0. With nothing
// present the result is an empty object, which still reads back as present attributed numbers
// without values.
Json AttributedMetrics::toJson() const {
    Json json = Json::object();
    putOptional(json, "trials", trials);
    putOptional(json, "purchases", purchases);
    if (revenue) json["revenue"] = SJ::decimalJson(*revenue);
    if (proceeds) json["proceeds"] = SJ::decimalJson(*proceeds);
    putOptional(json, "currency", currency);
    return json;
}

AttributedMetrics AttributedMetrics::fromJson(const Json& json) {
    SJ::object(json, "attributed");
    AttributedMetrics metrics;
    metrics.trials = SJ::optionalInt(json, "trials");
    metrics.purchases = SJ::optionalInt(json, "purchases");
    metrics.revenue = SJ::optionalDecimal(json, "revenue");
    metrics.proceeds = SJ::optionalDecimal(json, "proceeds");
    metrics.currency = SJ::optionalString(json, "currency");
    return metrics;
}

namespace {

// Money in the tree is strict: both texts must be there as strings.
std::optional<Money> optionalMoney(const Json& json, std::string_view key) {
    // A missing key means no money, but a present one must be complete: an amount without its
    // currency fails the read instead of yielding half a value.
    const Json* value = SJ::optionalMember(json, key);
    if (value == nullptr) return std::nullopt;
    SJ::object(*value, key);
    return Money(SJ::requiredString(*value, "amount"), SJ::requiredString(*value, "currency"));
}

std::optional<AttributedMetrics> optionalAttributed(const Json& json) {
    const Json* value = SJ::optionalMember(json, "attributed");
    if (value == nullptr) return std::nullopt;
    return AttributedMetrics::fromJson(*value);
}

// Leaves the key out when there are no numbers, which optionalAttributed reads back as absent.
void putAttributed(Json& json, const std::optional<AttributedMetrics>& attributed) {
    if (attributed) json["attributed"] = attributed->toJson();
}

// Builds the children in array order, which keeps the display order. The key must exist, though
// its array may be empty. If one element fails, the exception discards the nodes already read.
template <typename Node>
std::vector<Node> nodeList(const Json& json, std::string_view key) {
    std::vector<Node> nodes;
    const Json& list = SJ::requiredArray(json, key);
    nodes.reserve(list.size());
    for (const auto& item : list) nodes.push_back(Node::fromJson(item));
    return nodes;
}

// Starts from an explicit array so that an empty list is written as [] and not as null, which the
// strict read would reject.
template <typename Node>
Json nodeArray(const std::vector<Node>& nodes) {
    Json list = Json::array();
    for (const auto& node : nodes) list.push_back(node.toJson());
    return list;
}

}  // namespace

// The row state is not written, since state() derives it from status and isPaused. bidInherited is
// written even without a bid because the read requires it.
Json KeywordNode::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["text"] = text;
    json["matchType"] = matchType;
    json["status"] = status;
    json["isPaused"] = isPaused;
    if (bid) json["bid"] = bid->toJson();
    json["bidInherited"] = bidInherited;
    json["metrics"] = metrics.toJson();
    putAttributed(json, attributed);
    putOptional(json, "createdAt", createdAt);
    putOptional(json, "modifiedAt", modifiedAt);
    return json;
}

KeywordNode KeywordNode::fromJson(const Json& json) {
    SJ::object(json, "keywords");
    KeywordNode node;
    node.id = SJ::requiredInt(json, "id");
    node.text = SJ::requiredString(json, "text");
    node.matchType = SJ::requiredString(json, "matchType");
    node.status = SJ::requiredString(json, "status");
    node.isPaused = SJ::requiredBool(json, "isPaused");
    node.bid = optionalMoney(json, "bid");
    node.bidInherited = SJ::requiredBool(json, "bidInherited");
    // Metrics are required on nodes at all three levels, so a node without activity must still
    // carry an object of zeros.
    node.metrics = DrillMetrics::fromJson(SJ::requiredMember(json, "metrics"));
    node.attributed = optionalAttributed(json);
    node.createdAt = SJ::optionalString(json, "createdAt");
    node.modifiedAt = SJ::optionalString(json, "modifiedAt");
    return node;
}

// revenueNameShared is left out on purpose, as its declaration says, so a node read back has it
// false until the join runs again.
Json AdGroupNode::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["status"] = status;
    json["isPaused"] = isPaused;
    json["metrics"] = metrics.toJson();
    json["keywords"] = nodeArray(keywords);
    putAttributed(json, attributed);
    return json;
}

AdGroupNode AdGroupNode::fromJson(const Json& json) {
    SJ::object(json, "adGroups");
    AdGroupNode node;
    node.id = SJ::requiredInt(json, "id");
    node.name = SJ::requiredString(json, "name");
    node.status = SJ::requiredString(json, "status");
    node.isPaused = SJ::requiredBool(json, "isPaused");
    node.metrics = DrillMetrics::fromJson(SJ::requiredMember(json, "metrics"));
    node.keywords = nodeList<KeywordNode>(json, "keywords");
    node.attributed = optionalAttributed(json);
    return node;
}

Json CampaignNode::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    json["status"] = status;
    json["isPaused"] = isPaused;
    json["metrics"] = metrics.toJson();
    json["adGroups"] = nodeArray(adGroups);
    putAttributed(json, attributed);
    // Tells a campaign that has no ad groups from one whose ad groups were not loaded; both write
    // an empty adGroups array.
    json["childrenLoaded"] = childrenLoaded;
    if (dailyBudget) json["dailyBudget"] = dailyBudget->toJson();
    putOptional(json, "countries", countries);
    return json;
}

CampaignNode CampaignNode::fromJson(const Json& json) {
    SJ::object(json, "campaigns");
    CampaignNode node;
    node.id = SJ::requiredInt(json, "id");
    node.name = SJ::requiredString(json, "name");
    node.status = SJ::requiredString(json, "status");
    node.isPaused = SJ::requiredBool(json, "isPaused");
    node.metrics = DrillMetrics::fromJson(SJ::requiredMember(json, "metrics"));
    node.adGroups = nodeList<AdGroupNode>(json, "adGroups");
    node.attributed = optionalAttributed(json);
    node.childrenLoaded = SJ::requiredBool(json, "childrenLoaded");
    node.dailyBudget = optionalMoney(json, "dailyBudget");
    // An empty list stays present and so differs from a missing key. The codes are gathered in a
    // local list and assigned once all have proved to be strings.
    if (const Json* countries = SJ::optionalMember(json, "countries")) {
        std::vector<std::string> codes;
        for (const auto& code : SJ::array(*countries, "countries")) codes.push_back(SJ::string(code, "countries"));
        node.countries = std::move(codes);
    }
    return node;
}

Json campaignsToJson(const std::vector<CampaignNode>& campaigns) { return nodeArray(campaigns); }

// The outermost value has no key to look up, so its type is checked here directly. One malformed
// campaign, ad group or keyword fails the whole list.
std::vector<CampaignNode> campaignsFromJson(const Json& json) {
    if (!json.is_array()) throw JSONDecodingError("\"campaigns\" is not an array.");
    std::vector<CampaignNode> campaigns;
    campaigns.reserve(json.size());
    for (const auto& item : json) campaigns.push_back(CampaignNode::fromJson(item));
    return campaigns;
}

}  // namespace zentor
