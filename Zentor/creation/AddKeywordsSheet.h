#pragma once

#include "Zentor/creation/CreateSheet.h"
#include "Zentor/creation/model/CreateRequest.h"

class QComboBox;

namespace zentor {

class AddKeywordsSheetModel;
class CreateCampaignPicker;
class CreateCard;
class CreateCurrencyField;
class CreateKeywordPreview;
class CreateListStats;
class CreatePasteBox;
class CreateRow;
class CreateTextField;

// Adds pasted keywords to one existing ad group of the session's app.
class AddKeywordsSheet : public CreateSheet {
    Q_OBJECT

public:
    AddKeywordsSheet(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent = nullptr);

    AddKeywordsSheetModel* model() const { return model_; }
    CreateCampaignPicker* campaignPicker() const { return campaigns_; }
    QComboBox* adGroupPicker() const { return adGroup_.picker; }
    CreateRow* adGroupRow() const { return adGroup_.row; }
    QWidget* loadFailureRow() const { return adGroup_.failure.row; }
    CreateTextField* bidField() const { return bid_; }
    CreateCurrencyField* currencyField() const { return currency_; }
    CreatePasteBox* keywordBox() const { return keywords_; }
    CreateListStats* formStats() const { return formStats_; }
    CreateKeywordPreview* preview() const { return review_.preview; }
    CreateCard* reviewStatsCard() const { return review_.statsCard; }

private:
    QWidget* buildForm();
    void refill() override;

    AddKeywordsSheetModel* model_;
    CreateCampaignPicker* campaigns_ = nullptr;
    AdGroupField adGroup_;
    CreateTextField* bid_ = nullptr;
    CreateCurrencyField* currency_ = nullptr;
    CreatePasteBox* keywords_ = nullptr;
    CreateListStats* formStats_ = nullptr;
    ListReview review_;
};

}  // namespace zentor
