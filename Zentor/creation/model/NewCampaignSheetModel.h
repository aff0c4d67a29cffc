#pragma once

#include "Zentor/creation/model/CreateSheetModel.h"
#include "ZentorCore/creation/KeywordParseResult.h"
#include "ZentorCore/creation/NewCampaignDerivation.h"

#include <functional>
#include <string>
#include <vector>

namespace zentor {

// The new campaign sheet's form: a campaign, optionally with a first ad group and its keywords.
class NewCampaignSheetModel : public CreateSheetModel {
    Q_OBJECT

public:
    // The countries start as the app's chosen country, else "US".
    explicit NewCampaignSheetModel(AppSession* session, QObject* parent = nullptr);

    const NewCampaignState& state() const { return state_; }
    // Changes the form; what it derives follows at the end of the batch.
    void edit(const std::function<void(NewCampaignState&)>& change);
    // The "Add" menu's choice, written into the countries field.
    void addCountry(const std::string& code);

    const NewCampaignDerived& derived() const { return derived_; }
    const KeywordParseResult& parsed() const { return parsed_; }

private:
    void recompute() override;

    NewCampaignState state_;
    NewCampaignDerived derived_;
    KeywordParseResult parsed_;
    // What the kept parse was made from; the list is parsed again only when these change.
    std::string parsedText_;
    KeywordMatchType parsedMatch_ = KeywordMatchType::exact;
    std::string parsedCurrency_;
    bool hasParse_ = false;
};

}  // namespace zentor
