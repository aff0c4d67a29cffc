/*
 * Declares the sheet that collects a campaign, an optional first ad group and its keywords. The
 * model holds the entered values, while the pointers here reach the controls that refill updates
 * or that accessors hand out. Controls needed only while the form is built have no member.
 */
#pragma once

#include "Zentor/creation/CreateSheet.h"

class QCheckBox;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace zentor {

class CreateCard;
class CreateCurrencyField;
class CreateKeywordPreview;
class CreateListStats;
class CreatePasteBox;
class CreateRow;
class CreateStatusPicker;
class CreateTextField;
class NewCampaignSheetModel;

// Creates a campaign for the session's app, optionally with a first ad group and its keywords.
class NewCampaignSheet : public CreateSheet {
    Q_OBJECT

public:
    NewCampaignSheet(AppSession* session, NameMask* mask, QWidget* parent = nullptr);

    NewCampaignSheetModel* model() const { return model_; }

    // What the tests reach.
    CreateTextField* nameField() const { return name_; }
    CreateTextField* countriesField() const { return countries_; }
    QPushButton* addCountryButton() const { return addCountry_; }
    CreateTextField* budgetField() const { return budget_; }
    CreateCurrencyField* currencyField() const { return currency_; }
    QCheckBox* withAdGroupBox() const { return withAdGroup_; }
    CreateTextField* groupBidField() const { return groupBid_; }
    CreatePasteBox* keywordBox() const { return keywords_; }
    CreateKeywordPreview* preview() const { return review_.preview; }
    CreateCard* reviewStatsCard() const { return review_.statsCard; }

private:
    QWidget* buildForm();
    // Runs on each opening of the menu and replaces its entries.
    void fillCountryMenu();
    void refill() override;

    NewCampaignSheetModel* model_;
    CreateTextField* name_ = nullptr;
    CreateTextField* countries_ = nullptr;
    QPushButton* addCountry_ = nullptr;
    QMenu* countryMenu_ = nullptr;
    CreateTextField* budget_ = nullptr;
    CreateCurrencyField* currency_ = nullptr;
    CreateRow* statusRow_ = nullptr;
    QCheckBox* withAdGroup_ = nullptr;
    // Parent of the ad group's rows, shown only while the state's withAdGroup is set.
    QWidget* groupRows_ = nullptr;
    CreateTextField* groupBid_ = nullptr;
    // Display only: it has no callback into the model, and refill sets its text.
    CreateCurrencyField* groupCurrency_ = nullptr;
    CreatePasteBox* keywords_ = nullptr;
    CreateListStats* formStats_ = nullptr;
    // Filled in the constructor after buildForm; refill and the preview accessors need it set.
    ListReview review_;
};

}  // namespace zentor
