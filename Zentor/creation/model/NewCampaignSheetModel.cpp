/*
 * Keeps the form's state and derives from it in two stages: the keyword text is parsed in the
 * form's currency, then that parse, the app id and the account's currency go into the full
 * derivation. Edits only schedule this work.
 */
#include "Zentor/creation/model/NewCampaignSheetModel.h"

#include "Zentor/creation/model/CreateSupport.h"

namespace zentor {

NewCampaignSheetModel::NewCampaignSheetModel(AppSession* session, QObject* parent) : CreateSheetModel(session, parent) {
    // Without a session the countries stay at the state's own initial value.
    if (session) state_.countries = defaultCountry(*session);
    recomputeNow();
}

void NewCampaignSheetModel::edit(const std::function<void(NewCampaignState&)>& change) {
    change(state_);
    scheduleRecompute();
}

void NewCampaignSheetModel::addCountry(const std::string& code) {
    state_.countries = NewCampaignDerivation::addCountry(state_.countries, code);
    scheduleRecompute();
}

void NewCampaignSheetModel::recompute() {
    const std::optional<std::string> account = session() ? accountCurrency(*session()) : std::nullopt;
    const std::string currency = NewCampaignDerivation::currency(state_, account);
    // Edits that leave text, match and currency alone reuse parsed_. hasParse_ forces the first
    // parse, since an untouched form could equal the initial parsedText_ and parsedMatch_.
    if (!hasParse_ || parsedText_ != state_.keywordText || parsedMatch_ != state_.defaultMatch ||
        parsedCurrency_ != currency) {
        parsed_ = NewCampaignDerivation::parseKeywords(state_, currency);
        parsedText_ = state_.keywordText;
        parsedMatch_ = state_.defaultMatch;
        parsedCurrency_ = currency;
        hasParse_ = true;
    }
    const std::string adamId = session() ? appId(*session()) : std::string();
    derived_ = NewCampaignDerivation::derive(state_, adamId, account, parsed_);
    output_ = {derived_.plan, derived_.formHint, derived_.createTitle, account};
}

}  // namespace zentor
