/*
 * Holds the model and the form controls of the sheet, so that buildForm can create the controls
 * once and refill can update them from the model's results.
 */
#pragma once

#include "Zentor/creation/CreateSheet.h"
#include "Zentor/creation/model/CreateRequest.h"

namespace zentor {

class CreateCampaignPicker;
class CreateCurrencyField;
class CreateRow;
class CreateTextField;
class NewAdGroupSheetModel;

// Adds one ad group, without keywords, to an existing campaign of the session's app.
class NewAdGroupSheet : public CreateSheet {
    Q_OBJECT

public:
    NewAdGroupSheet(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent = nullptr);

    NewAdGroupSheetModel* model() const { return model_; }
    CreateCampaignPicker* campaignPicker() const { return campaigns_; }
    CreateTextField* nameField() const { return name_; }
    CreateTextField* bidField() const { return bid_; }
    CreateCurrencyField* currencyField() const { return currency_; }

private:
    QWidget* buildForm();
    // Needs buildForm to have run: it uses campaigns_, bid_, currency_ and statusRow_ without null
    // checks.
    void refill() override;

    NewAdGroupSheetModel* model_;
    // This and the pointers below are null until the constructor has run buildForm.
    CreateCampaignPicker* campaigns_ = nullptr;
    CreateTextField* name_ = nullptr;
    CreateTextField* bid_ = nullptr;
    CreateCurrencyField* currency_ = nullptr;
    CreateRow* statusRow_ = nullptr;
};

}  // namespace zentor
