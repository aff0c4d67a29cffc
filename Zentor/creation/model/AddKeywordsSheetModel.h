#pragma once

#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/creation/model/CreateSheetModel.h"
#include "ZentorCore/creation/AddKeywordsDerivation.h"

#include <functional>

namespace zentor {

// The add keywords sheet's form: pasted keywords for one existing ad group. It asks the
// campaigns model for the chosen campaign's ad groups and follows them as they arrive.
class AddKeywordsSheetModel : public CreateSheetModel {
    Q_OBJECT

public:
    AddKeywordsSheetModel(const CreateRequest& request, AppSession* session, QObject* parent = nullptr);

    const AddKeywordsState& state() const { return state_; }
    void edit(const std::function<void(AddKeywordsState&)>& change);
    // The campaign picker: another campaign starts at its first ad group.
    void chooseCampaign(std::optional<std::int64_t> campaignId);

    const AddKeywordsTarget& target() const { return target_; }
    const KeywordParseResult& parsed() const { return parsed_; }
    const AddKeywordsDerived& derived() const { return derived_; }
    const std::vector<CampaignNode>& campaigns() const { return loadedCampaigns(); }

private:
    void recompute() override;

    AddKeywordsState state_;
    AddKeywordsTarget target_;
    KeywordParseResult parsed_;
    AddKeywordsDerived derived_;
    std::string parsedText_;
    KeywordMatchType parsedMatch_ = KeywordMatchType::exact;
    AddKeywordsTarget parsedTarget_;
    bool hasParse_ = false;
};

}  // namespace zentor
