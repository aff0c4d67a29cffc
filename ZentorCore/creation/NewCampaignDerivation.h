#pragma once

#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/KeywordParseResult.h"
#include "ZentorCore/platform/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace zentor {

// The form of the new campaign sheet, as typed. Amounts, countries and keywords stay text;
// the first ad group's fields keep their text while it is turned off.
struct NewCampaignState {
    std::string name{};
    std::string countries{};
    std::string budgetText{};
    std::string typedCurrency = "USD";
    std::optional<TimePoint> start{};
    std::optional<TimePoint> end{};
    CreationStatus status = CreationStatus::paused;
    bool withAdGroup = false;
    std::string groupName{};
    std::string groupBidText{};
    bool searchMatch = false;
    CreationStatus groupStatus = CreationStatus::paused;
    KeywordMatchType defaultMatch = KeywordMatchType::exact;
    std::string keywordText{};
};

// What the sheet shows and sends for one state.
struct NewCampaignDerived {
    std::string currency{};  // of every amount and of the keyword parse
    std::optional<CreationPlan> plan{};
    std::string formHint{};
    std::string createTitle{};
};

namespace NewCampaignDerivation {

// The account's currency when known, else the typed one trimmed and upper-cased.
std::string currency(const NewCampaignState& state, const std::optional<std::string>& accountCurrency);

// The keyword list in the sheet's currency; the plan, title, statistics and review share it.
KeywordParseResult parseKeywords(const NewCampaignState& state, const std::string& currency);

NewCampaignDerived derive(const NewCampaignState& state, const std::string& adamId,
                          const std::optional<std::string>& accountCurrency, const KeywordParseResult& parsed);

// The countries field after choosing `code` in the "Add" menu: parsed, the code appended
// unless there, joined with ", ".
std::string addCountry(std::string_view countries, const std::string& code);

}  // namespace NewCampaignDerivation

}  // namespace zentor
