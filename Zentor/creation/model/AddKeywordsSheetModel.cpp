/*
 * Turns the form's state into a keyword plan in stages: target, parse, derive, then output_. edit
 * and chooseCampaign change state_ and ask for a recompute instead of running the stages
 * themselves. Each stage reads the one before, so their order is fixed.
 */
#include "Zentor/creation/model/AddKeywordsSheetModel.h"

#include "Zentor/creation/model/CreateSupport.h"

namespace zentor {

AddKeywordsSheetModel::AddKeywordsSheetModel(const CreateRequest& request, AppSession* session, QObject* parent)
    : CreateSheetModel(session, parent) {
    state_.campaignId = request.campaignId;
    state_.adGroupId = request.adGroupId;
    recomputeNow();
}

void AddKeywordsSheetModel::edit(const std::function<void(AddKeywordsState&)>& change) {
    change(state_);
    scheduleRecompute();
}

void AddKeywordsSheetModel::chooseCampaign(std::optional<std::int64_t> campaignId) {
    state_.campaignId = campaignId;
    // An ad group belongs to one campaign, so the old choice cannot carry over.
    state_.adGroupId.reset();
    scheduleRecompute();
}

void AddKeywordsSheetModel::recompute() {
    const std::optional<std::string> account = session() ? accountCurrency(*session()) : std::nullopt;
    const auto& campaigns = loadedCampaigns();
    target_ = AddKeywordsDerivation::target(state_, campaigns, account);
    loadChildrenOf(target_.effectiveCampaignId);
    // Parsing is skipped while text, match type and target are unchanged. hasParse_ forces the
    // first pass, when the defaults could already match.
    if (!hasParse_ || parsedText_ != state_.text || parsedMatch_ != state_.defaultMatch ||
        !(parsedTarget_ == target_)) {
        parsed_ = AddKeywordsDerivation::parse(state_.text, state_.defaultMatch, target_);
        parsedText_ = state_.text;
        parsedMatch_ = state_.defaultMatch;
        parsedTarget_ = target_;
        hasParse_ = true;
    }
    derived_ =
        AddKeywordsDerivation::derive(state_, campaigns, target_, parsed_, childrenFailed(target_.effectiveCampaignId));
    output_ = {derived_.plan, derived_.formHint, derived_.createTitle, target_.knownCurrency};
}

}  // namespace zentor
