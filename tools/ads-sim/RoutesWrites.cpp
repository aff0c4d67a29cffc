#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Text.h"
#include "tools/ads-sim/Routes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <variant>

namespace zentor::sim {

namespace {

// Apple refuses bulk requests above this many items; the client splits and sends again.
constexpr std::size_t maxBulkItems = 1000;
constexpr std::size_t maxKeywordLength = 80;

// A refusal of one item or of a whole create, with Apple-like code and message.
struct Refusal {
    std::string code;
    std::string message;
};

// A money object {"amount", "currency"} of the account's currency, more than zero.
std::variant<std::int64_t, Refusal> bidCents(const Json& money, const std::string& currency, const std::string& what) {
    if (!money.is_object())
        return Refusal{"INVALID_ATTRIBUTE_TYPE", what + " must be an object with amount and currency"};
    auto amount = lenientString(money.value("amount", Json()));
    auto cents = amount ? parseCents(*amount) : std::nullopt;
    if (!cents || *cents <= 0)
        return Refusal{"INVALID_BID_AMOUNT", what + " amount must be a positive amount with at most two decimals"};
    auto given = decodePlainString(money, "currency");
    if (!given || *given != currency)
        return Refusal{"INVALID_CURRENCY", what + " currency must be " + currency + ", the account's currency"};
    return *cents;
}

Json itemFailure(const Json& correlationId, const Refusal& refusal) {
    Json item{{"success", false}, {"error", {{"code", refusal.code}, {"message", refusal.message}}}};
    if (!correlationId.is_null()) item["correlationId"] = correlationId;
    return item;
}

// The "items" of a bulk body; on a malformed body or too many items answers 400.
std::optional<std::pair<Json, bool>> bulkItems(const httplib::Request& request, httplib::Response& response) {
    auto body = jsonBody(request, response);
    if (!body) return std::nullopt;
    const Json* items = member(*body, "items");
    if (!items || !items->is_array()) {
        sendError(response, 400, "INVALID_ATTRIBUTE_TYPE", "items must be a list");
        return std::nullopt;
    }
    if (items->size() > maxBulkItems) {
        sendError(response, 400, "TOO_MANY_ITEMS",
                  "Too many items in request: the maximum is " + formatInt(static_cast<std::int64_t>(maxBulkItems)));
        return std::nullopt;
    }
    bool partial = decodePlainBool(*body, "allowPartialSuccess").value_or(false);
    return std::pair{*items, partial};
}

std::string nowStamp() {
    auto now = std::chrono::system_clock::now();
    return dayText(std::chrono::floor<std::chrono::days>(now)) + "T00:00:00.000";
}

bool validStatus(const std::string& status) { return status == "ENABLED" || status == "PAUSED"; }

// Runs a bulk create or update: `check` validates an item (under the write lock) and returns
// an apply step or a refusal. Without allowPartialSuccess nothing is applied when any item
// is refused; the others then answer that they were not processed.
using ApplyStep = std::function<Json()>;
using ItemCheck = std::function<std::variant<ApplyStep, Refusal>(const Json& data)>;

void runBulk(SimServer& server, const Json& items, bool partial, const ItemCheck& check, httplib::Response& response) {
    std::unique_lock lock(server.dataMutex());
    std::vector<std::variant<ApplyStep, Refusal>> outcomes;
    bool anyRefused = false;
    for (const Json& item : items) {
        const Json* data = member(item, "data");
        if (!data || !data->is_object()) {
            outcomes.emplace_back(Refusal{"INVALID_ATTRIBUTE_TYPE", "each item needs a data object"});
        } else {
            outcomes.push_back(check(*data));
        }
        anyRefused = anyRefused || std::holds_alternative<Refusal>(outcomes.back());
    }
    Json result = Json::array();
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Json correlationId = items[i].is_object() ? items[i].value("correlationId", Json()) : Json();
        if (auto* refusal = std::get_if<Refusal>(&outcomes[i])) {
            result.push_back(itemFailure(correlationId, *refusal));
        } else if (anyRefused && !partial) {
            result.push_back(
                itemFailure(correlationId, {"NOT_PROCESSED", "Not processed because another item failed"}));
        } else {
            Json item{{"success", true}, {"result", std::get<ApplyStep>(outcomes[i])()}};
            if (!correlationId.is_null()) item["correlationId"] = correlationId;
            result.push_back(std::move(item));
        }
    }
    lock.unlock();
    sendJson(response, 200, Json{{"result", std::move(result)}});
}

// Duplicates are found by case-folded text and match type, as Apple compares keywords.
bool sameKeyword(const std::string& a, const std::string& aMatch, const std::string& b, const std::string& bMatch) {
    return aMatch == bMatch && asciiLowercased(a) == asciiLowercased(b);
}

std::optional<Refusal> keywordTextProblem(const std::string& text, const std::string& matchType) {
    if (text.empty()) return Refusal{"INVALID_ATTRIBUTE_VALUE", "keyword text must not be empty"};
    if (text.size() > maxKeywordLength)
        return Refusal{"INVALID_ATTRIBUTE_VALUE", "keyword text is longer than 80 characters"};
    if (matchType != "EXACT" && matchType != "BROAD")
        return Refusal{"INVALID_ATTRIBUTE_VALUE", "matchType must be EXACT or BROAD"};
    return std::nullopt;
}

void addBulkUpdate(SimServer& server) {
    server.route(
        "POST", "/keywords/bulk-update", SimServer::Scope::account,
        [&server](const RequestContext& context, const httplib::Request& request, httplib::Response& response) {
            auto items = bulkItems(request, response);
            if (!items) return;
            const std::string currency = server.account().org(context.orgId)->currency;
            const std::string stamp = nowStamp();
            runBulk(
                server, items->first, items->second,
                [&](const Json& data) -> std::variant<ApplyStep, Refusal> {
                    auto id = decodeLenientInt(data, "id");
                    SimKeyword* keyword = id ? server.account().keyword(*id) : nullptr;
                    if (!keyword || keyword->orgId != context.orgId || keyword->deleted)
                        return Refusal{"NOT_FOUND",
                                       "Keyword " + (id ? formatInt(*id) : std::string("?")) + " not found"};
                    std::optional<std::int64_t> cents;
                    if (const Json* bid = member(data, "bid")) {
                        auto parsed = bidCents(*bid, currency, "bid");
                        if (auto* refusal = std::get_if<Refusal>(&parsed)) return *refusal;
                        cents = std::get<std::int64_t>(parsed);
                    }
                    auto status = decodePlainString(data, "status");
                    if (status && !validStatus(*status))
                        return Refusal{"INVALID_ATTRIBUTE_VALUE", "status must be ENABLED or PAUSED"};
                    if (!cents && !status)
                        return Refusal{"INVALID_REQUEST", "nothing to update: give a bid or a status"};
                    return ApplyStep([&server, keyword, cents, status, stamp] {
                        if (cents) keyword->bidCents = *cents;
                        if (status) keyword->status = *status;
                        keyword->modificationTime = stamp;
                        return server.account().keywordJson(*keyword);
                    });
                },
                response);
        });
}

void addKeywordCreate(SimServer& server) {
    server.route(
        "POST", "/keywords/bulk-create", SimServer::Scope::account,
        [&server](const RequestContext& context, const httplib::Request& request, httplib::Response& response) {
            auto items = bulkItems(request, response);
            if (!items) return;
            const std::string currency = server.account().org(context.orgId)->currency;
            // Keywords accepted earlier in the same request count as existing.
            std::vector<std::pair<std::int64_t, std::pair<std::string, std::string>>> pending;
            runBulk(
                server, items->first, items->second,
                [&](const Json& data) -> std::variant<ApplyStep, Refusal> {
                    auto groupId = decodeLenientInt(data, "adGroupId");
                    const SimAdGroup* group = groupId ? server.account().adGroup(*groupId) : nullptr;
                    if (!group || group->orgId != context.orgId || group->deleted)
                        return Refusal{"NOT_FOUND",
                                       "Ad group " + (groupId ? formatInt(*groupId) : std::string("?")) + " not found"};
                    std::string text = decodePlainString(data, "text").value_or("");
                    std::string matchType = decodePlainString(data, "matchType").value_or("");
                    if (auto problem = keywordTextProblem(text, matchType)) return *problem;
                    std::optional<std::int64_t> cents;
                    if (const Json* bid = member(data, "bid"); bid && !bid->is_null()) {
                        auto parsed = bidCents(*bid, currency, "bid");
                        if (auto* refusal = std::get_if<Refusal>(&parsed)) return *refusal;
                        cents = std::get<std::int64_t>(parsed);
                    }
                    auto status = decodePlainString(data, "status").value_or("ENABLED");
                    if (!validStatus(status))
                        return Refusal{"INVALID_ATTRIBUTE_VALUE", "status must be ENABLED or PAUSED"};
                    const SimAccount& account = server.account();
                    for (std::size_t index : account.keywordsOfCampaign(group->campaignId)) {
                        const SimKeyword& existing = account.keywords[index];
                        if (existing.adGroupId == group->id && !existing.deleted &&
                            sameKeyword(existing.text, existing.matchType, text, matchType))
                            return Refusal{"DUPLICATE_KEYWORD",
                                           "The keyword " + text + " already exists in this ad group"};
                    }
                    for (const auto& [pendingGroup, key] : pending)
                        if (pendingGroup == group->id && sameKeyword(key.first, key.second, text, matchType))
                            return Refusal{"DUPLICATE_KEYWORD",
                                           "The keyword " + text + " appears twice in this request"};
                    pending.push_back({group->id, {text, matchType}});
                    SimKeyword keyword;
                    keyword.orgId = context.orgId;
                    keyword.campaignId = group->campaignId;
                    keyword.adGroupId = group->id;
                    keyword.text = text;
                    keyword.matchType = matchType;
                    keyword.bidCents = cents;
                    keyword.status = status;
                    keyword.modificationTime = nowStamp();
                    return ApplyStep([&server, keyword] {
                        const SimKeyword& added = server.account().addKeyword(keyword);
                        return server.account().keywordJson(added);
                    });
                },
                response);
        });
}

void addNegativeKeywordCreate(SimServer& server) {
    server.route(
        "POST", "/negative-keywords/bulk-create", SimServer::Scope::account,
        [&server](const RequestContext& context, const httplib::Request& request, httplib::Response& response) {
            auto items = bulkItems(request, response);
            if (!items) return;
            std::vector<SimNegativeKeyword> pending;
            runBulk(
                server, items->first, items->second,
                [&](const Json& data) -> std::variant<ApplyStep, Refusal> {
                    SimAccount& account = server.account();
                    SimNegativeKeyword keyword;
                    keyword.orgId = context.orgId;
                    if (auto groupId = decodeLenientInt(data, "adGroupId")) {
                        const SimAdGroup* group = account.adGroup(*groupId);
                        if (!group || group->orgId != context.orgId || group->deleted)
                            return Refusal{"NOT_FOUND", "Ad group " + formatInt(*groupId) + " not found"};
                        keyword.adGroupId = group->id;
                        keyword.campaignId = group->campaignId;
                    } else if (auto campaignId = decodeLenientInt(data, "campaignId")) {
                        const SimCampaign* campaign = account.campaign(*campaignId);
                        if (!campaign || campaign->orgId != context.orgId || campaign->deleted)
                            return Refusal{"NOT_FOUND", "Campaign " + formatInt(*campaignId) + " not found"};
                        keyword.campaignId = campaign->id;
                    } else {
                        return Refusal{"INVALID_REQUEST", "a negative keyword needs a campaignId or an adGroupId"};
                    }
                    keyword.text = decodePlainString(data, "text").value_or("");
                    keyword.matchType = decodePlainString(data, "matchType").value_or("");
                    if (auto problem = keywordTextProblem(keyword.text, keyword.matchType)) return *problem;
                    std::string status = decodePlainString(data, "status").value_or("ENABLED");
                    if (status != "ENABLED" && status != "ACTIVE" && status != "PAUSED")
                        return Refusal{"INVALID_ATTRIBUTE_VALUE", "status must be ENABLED or PAUSED"};
                    keyword.status = status == "PAUSED" ? "PAUSED" : "ACTIVE";
                    auto clash = [&](const SimNegativeKeyword& other) {
                        return !other.deleted && other.campaignId == keyword.campaignId &&
                               other.adGroupId == keyword.adGroupId &&
                               sameKeyword(other.text, other.matchType, keyword.text, keyword.matchType);
                    };
                    if (std::any_of(account.negativeKeywords.begin(), account.negativeKeywords.end(), clash) ||
                        std::any_of(pending.begin(), pending.end(), clash))
                        return Refusal{"DUPLICATE_KEYWORD", "The negative keyword " + keyword.text + " already exists"};
                    pending.push_back(keyword);
                    return ApplyStep([&server, keyword] {
                        const SimNegativeKeyword& added = server.account().addNegativeKeyword(keyword);
                        return server.account().negativeKeywordJson(added);
                    });
                },
                response);
        });
}

// Countries of a campaign body: "targeting" {"countryOrRegion": {"include": [...]}} or
// "countriesOrRegions".
std::vector<std::string> countriesOf(const Json& body) {
    std::vector<std::string> countries;
    const Json* list = nullptr;
    if (const Json* targeting = member(body, "targeting"))
        if (const Json* region = member(*targeting, "countryOrRegion")) list = member(*region, "include");
    if (!list) list = member(body, "countriesOrRegions");
    if (list && list->is_array())
        for (const Json& code : *list)
            if (code.is_string()) countries.push_back(asciiUppercased(code.get<std::string>()));
    return countries;
}

void addCampaignCreate(SimServer& server) {
    server.route(
        "POST", "/campaigns", SimServer::Scope::account,
        [&server](const RequestContext& context, const httplib::Request& request, httplib::Response& response) {
            auto body = jsonBody(request, response);
            if (!body) return;
            std::unique_lock lock(server.dataMutex());
            SimAccount& account = server.account();
            const std::string currency = account.org(context.orgId)->currency;
            SimCampaign campaign;
            campaign.orgId = context.orgId;
            campaign.name = std::string(trimmedAsciiWhitespace(decodePlainString(*body, "name").value_or("")));
            if (campaign.name.empty() || campaign.name.size() > 200)
                return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "name must have 1 to 200 characters");
            for (const SimCampaign& other : account.campaigns)
                if (other.orgId == context.orgId && !other.deleted && other.name == campaign.name)
                    return sendError(response, 400, "DUPLICATE_NAME",
                                     "A campaign named " + campaign.name + " already exists");
            if (auto given = decodeLenientInt(*body, "adAccountId"); given && *given != context.orgId)
                return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE",
                                 "adAccountId differs from the X-AP-Context ad account");
            auto adamId = decodeLenientString(*body, "promotedObjectId");
            if (!adamId) adamId = decodeLenientString(*body, "adamId");
            const SimApp* app = adamId ? account.app(*adamId) : nullptr;
            if (!app || app->orgId != context.orgId)
                return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "Unknown app " + adamId.value_or("(none)"));
            campaign.adamId = app->adamId;
            campaign.status = decodePlainString(*body, "status").value_or("ENABLED");
            if (!validStatus(campaign.status))
                return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "status must be ENABLED or PAUSED");
            const Json* budget = member(*body, "dailyBudget");
            if (budget && budget->is_object() && member(*budget, "value")) budget = member(*budget, "value");
            if (!budget) budget = member(*body, "dailyBudgetAmount");
            if (!budget) return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "a daily budget is required");
            auto cents = bidCents(*budget, currency, "daily budget");
            if (auto* refusal = std::get_if<Refusal>(&cents))
                return sendError(response, 400, refusal->code, refusal->message);
            campaign.dailyBudgetCents = std::get<std::int64_t>(cents);
            campaign.countries = countriesOf(*body);
            if (campaign.countries.empty())
                return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE",
                                 "at least one country or region is required");
            const SimCampaign& added = account.addCampaign(campaign);
            Json answer = account.campaignJson(added);
            lock.unlock();
            sendJson(response, 200, Json{{"result", std::move(answer)}});
        });
}

void addAdGroupCreate(SimServer& server) {
    server.route(
        "POST", "/adgroups", SimServer::Scope::account,
        [&server](const RequestContext& context, const httplib::Request& request, httplib::Response& response) {
            auto body = jsonBody(request, response);
            if (!body) return;
            std::unique_lock lock(server.dataMutex());
            SimAccount& account = server.account();
            const std::string currency = account.org(context.orgId)->currency;
            SimAdGroup group;
            group.orgId = context.orgId;
            auto campaignId = decodeLenientInt(*body, "campaignId");
            const SimCampaign* campaign = campaignId ? account.campaign(*campaignId) : nullptr;
            if (!campaign || campaign->orgId != context.orgId || campaign->deleted)
                return sendError(response, 404, "NOT_FOUND",
                                 "Campaign " + (campaignId ? formatInt(*campaignId) : std::string("?")) + " not found");
            group.campaignId = campaign->id;
            group.name = std::string(trimmedAsciiWhitespace(decodePlainString(*body, "name").value_or("")));
            if (group.name.empty() || group.name.size() > 200)
                return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "name must have 1 to 200 characters");
            for (std::size_t index : account.adGroupsOfCampaign(campaign->id))
                if (!account.adGroups[index].deleted && account.adGroups[index].name == group.name)
                    return sendError(response, 400, "DUPLICATE_NAME",
                                     "An ad group named " + group.name + " already exists");
            group.status = decodePlainString(*body, "status").value_or("ENABLED");
            if (!validStatus(group.status))
                return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "status must be ENABLED or PAUSED");
            const Json* bid = nullptr;
            if (const Json* strategy = member(*body, "bidStrategy")) bid = member(*strategy, "bid");
            if (!bid) bid = member(*body, "defaultBidAmount");
            if (!bid) return sendError(response, 400, "INVALID_ATTRIBUTE_VALUE", "a default bid is required");
            auto cents = bidCents(*bid, currency, "default bid");
            if (auto* refusal = std::get_if<Refusal>(&cents))
                return sendError(response, 400, refusal->code, refusal->message);
            group.defaultBidCents = std::get<std::int64_t>(cents);
            const SimAdGroup& added = account.addAdGroup(group);
            Json answer = account.adGroupJson(added);
            lock.unlock();
            sendJson(response, 200, Json{{"result", std::move(answer)}});
        });
}

}  // namespace

void addWriteRoutes(SimServer& server) {
    addBulkUpdate(server);
    addKeywordCreate(server);
    addNegativeKeywordCreate(server);
    addCampaignCreate(server);
    addAdGroupCreate(server);
}

}  // namespace zentor::sim
