#pragma once

#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/creation/model/CreateSheetModel.h"
#include "Zentor/creation/model/ExistingNegativesReader.h"
#include "ZentorCore/creation/AddNegativesDerivation.h"

#include <functional>

namespace zentor {

// The add negative keywords sheet's form: pasted negatives for a whole campaign or one of its
// ad groups. It reads the negatives already in the chosen scope (a new scope drops the old
// read) and checks the pasted ones against the campaign's own keywords.
class AddNegativesSheetModel : public CreateSheetModel {
    Q_OBJECT

public:
    // `fetch` reads a scope's present negatives; by default the session's client does.
    AddNegativesSheetModel(const CreateRequest& request, AppSession* session, QObject* parent = nullptr,
                           ExistingNegativesReader::Fetch fetch = {});

    const AddNegativesState& state() const { return state_; }
    void edit(const std::function<void(AddNegativesState&)>& change);
    // The campaign picker: another campaign starts at its first ad group.
    void chooseCampaign(std::optional<std::int64_t> campaignId);
    // "Try Again" after a failed read of the present negatives.
    void retryExisting();

    const AddNegativesTarget& target() const { return target_; }
    const ExistingNegatives& existing() const { return reader_->existing(); }
    const CreationForm::NegativeParseResult& parsed() const { return parsed_; }
    const AddNegativesDerived& derived() const { return derived_; }
    const std::vector<CampaignNode>& campaigns() const { return loadedCampaigns(); }

private:
    void recompute() override;

    AddNegativesState state_;
    AddNegativesTarget target_;
    ExistingNegativesReader* reader_;
    CreationForm::NegativeParseResult parsed_;
    AddNegativesDerived derived_;
    std::string parsedText_;
    KeywordMatchType parsedMatch_ = KeywordMatchType::broad;
    ExistingNegatives parsedExisting_;
    bool hasParse_ = false;
};

}  // namespace zentor
