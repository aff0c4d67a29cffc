#pragma once

#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/creation/model/CreateSheetModel.h"
#include "ZentorCore/creation/NewAdGroupDerivation.h"

#include <functional>

namespace zentor {

// The new ad group sheet's form: one ad group in an existing campaign, without keywords.
class NewAdGroupSheetModel : public CreateSheetModel {
    Q_OBJECT

public:
    NewAdGroupSheetModel(const CreateRequest& request, AppSession* session, QObject* parent = nullptr);

    const NewAdGroupState& state() const { return state_; }
    void edit(const std::function<void(NewAdGroupState&)>& change);

    const NewAdGroupDerived& derived() const { return derived_; }
    const std::vector<CampaignNode>& campaigns() const { return loadedCampaigns(); }

private:
    void recompute() override;

    NewAdGroupState state_;
    NewAdGroupDerived derived_;
};

}  // namespace zentor
