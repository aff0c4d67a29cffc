#pragma once

#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor::sheetfixtures {

inline KeywordNode keyword(std::string text, std::string matchType) {
    KeywordNode node;
    node.text = std::move(text);
    node.matchType = std::move(matchType);
    return node;
}

inline AdGroupNode adGroup(std::int64_t id, std::string name, std::vector<KeywordNode> keywords = {}) {
    AdGroupNode node;
    node.id = id;
    node.name = std::move(name);
    node.keywords = std::move(keywords);
    return node;
}

// A campaign; ad groups given means they are loaded.
inline CampaignNode campaign(std::int64_t id, std::string name, std::optional<std::string> budgetCurrency = {},
                             std::optional<std::vector<AdGroupNode>> groups = {}) {
    CampaignNode node;
    node.id = id;
    node.name = std::move(name);
    if (budgetCurrency) node.dailyBudget = Money("100.00", *budgetCurrency);
    if (groups) {
        node.adGroups = std::move(*groups);
        node.childrenLoaded = true;
    }
    return node;
}

}  // namespace zentor::sheetfixtures
