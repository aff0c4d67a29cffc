#include "ZentorCore/creation/NewCampaignDerivation.h"

#include "ZentorCore/creation/CreateSheetChoice.h"
#include "ZentorCore/creation/CreationForm.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/TextTrimming.h"

#include <algorithm>

namespace zentor::NewCampaignDerivation {

namespace {

std::optional<CreationPlan> makePlan(const NewCampaignState& state, const std::string& adamId,
                                     const std::string& currency, const KeywordParseResult& parsed) {
    const std::string_view name = trimmedSpaceAndLineBreaks(state.name);
    if (name.empty()) return std::nullopt;
    const auto budget = CreationForm::parseAmount(state.budgetText);
    if (!budget) return std::nullopt;

    CampaignDraft campaign;
    campaign.adamId = adamId;
    campaign.name = std::string(name);
    campaign.countries = CreationForm::parseCountries(state.countries);
    campaign.dailyBudget = Money(*budget, currency);
    campaign.status = state.status;
    campaign.startTime = state.start;
    campaign.endTime = state.end;

    CreationPlan plan;
    plan.campaign = std::move(campaign);
    if (!state.withAdGroup) return plan;

    const std::string_view groupName = trimmedSpaceAndLineBreaks(state.groupName);
    if (groupName.empty()) return std::nullopt;
    const auto bid = CreationForm::parseAmount(state.groupBidText);
    if (!bid) return std::nullopt;

    PlannedAdGroup group;
    group.draft.campaignId = 0;  // the runner puts in the id of the campaign it creates
    group.draft.name = std::string(groupName);
    group.draft.defaultBid = Money(*bid, currency);
    group.draft.searchMatch = state.searchMatch;
    group.draft.status = state.groupStatus;
    group.draft.targeting = CreateSheetChoice::phoneAndPadTargeting();
    group.keywords = parsed.keywords;
    group.keywordKeys = parsed.keywordKeys;
    plan.adGroups.push_back(std::move(group));
    return plan;
}

std::string hint(const NewCampaignState& state) {
    if (trimmedHorizontalSpace(state.name).empty()) return "Enter a campaign name.";
    if (!CreationForm::parseAmount(state.budgetText)) return "Enter a daily budget.";
    if (state.withAdGroup && trimmedHorizontalSpace(state.groupName).empty())
        return "Enter a name for the first ad group.";
    if (state.withAdGroup && !CreationForm::parseAmount(state.groupBidText)) return "Enter the ad group's default bid.";
    return "";
}

std::string title(const NewCampaignState& state, const KeywordParseResult& parsed) {
    std::string text = state.status == CreationStatus::enabled ? "Create ENABLED campaign" : "Create paused campaign";
    if (!state.withAdGroup) return text;
    const auto count = static_cast<std::int64_t>(parsed.keywords.size());
    if (count == 0) return text + " and ad group";
    return text + " with " + counted(count, "keyword");
}

}  // namespace

std::string currency(const NewCampaignState& state, const std::optional<std::string>& accountCurrency) {
    return CreateSheetChoice::pricingCurrency(accountCurrency, state.typedCurrency);
}

KeywordParseResult parseKeywords(const NewCampaignState& state, const std::string& currency) {
    return KeywordListParser::parse(state.keywordText, state.defaultMatch, currency, {},
                                    CreationLimits::maxKeywordLength);
}

NewCampaignDerived derive(const NewCampaignState& state, const std::string& adamId,
                          const std::optional<std::string>& accountCurrency, const KeywordParseResult& parsed) {
    NewCampaignDerived derived;
    derived.currency = currency(state, accountCurrency);
    derived.plan = makePlan(state, adamId, derived.currency, parsed);
    derived.formHint = hint(state);
    derived.createTitle = title(state, parsed);
    return derived;
}

std::string addCountry(std::string_view countries, const std::string& code) {
    std::vector<std::string> codes = CreationForm::parseCountries(countries);
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    std::string joined;
    for (const auto& each : codes) {
        if (!joined.empty()) joined += ", ";
        joined += each;
    }
    return joined;
}

}  // namespace zentor::NewCampaignDerivation
