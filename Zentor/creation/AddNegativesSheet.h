#pragma once

#include "Zentor/creation/CreateSheet.h"
#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/creation/model/ExistingNegativesReader.h"

class QComboBox;

namespace zentor {

class AddNegativesSheetModel;
class CreateCampaignPicker;
class CreateCard;
class CreateKeywordPreview;
class CreateListStats;
class CreateNegativeConflictCard;
class CreatePasteBox;
class CreateRow;

// Adds pasted negative keywords to a whole existing campaign or to one of its ad groups,
// skipping those already there and warning of those that would block the campaign's keywords.
class AddNegativesSheet : public CreateSheet {
    Q_OBJECT

public:
    // `fetch` reads the negatives already in a scope; by default the session's client does.
    AddNegativesSheet(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent = nullptr,
                      ExistingNegativesReader::Fetch fetch = {});

    AddNegativesSheetModel* model() const { return model_; }
    CreateCampaignPicker* campaignPicker() const { return campaigns_; }
    QWidget* scopePicker() const { return scope_; }
    QComboBox* adGroupPicker() const { return adGroup_.picker; }
    CreateRow* adGroupRow() const { return adGroup_.row; }
    QWidget* loadFailureRow() const { return adGroup_.failure.row; }
    QWidget* readFailureRow() const { return readFailure_.row; }
    CreatePasteBox* negativeBox() const { return negatives_; }
    CreateListStats* formStats() const { return formStats_; }
    CreateNegativeConflictCard* conflictCard() const { return conflicts_; }
    CreateKeywordPreview* preview() const { return review_.preview; }
    CreateCard* reviewStatsCard() const { return review_.statsCard; }

private:
    QWidget* buildForm();
    void refill() override;

    AddNegativesSheetModel* model_;
    CreateCampaignPicker* campaigns_ = nullptr;
    QWidget* scope_ = nullptr;
    AdGroupField adGroup_;
    LoadFailure readFailure_;
    CreatePasteBox* negatives_ = nullptr;
    CreateListStats* formStats_ = nullptr;
    CreateNegativeConflictCard* conflicts_ = nullptr;
    ListReview review_;
};

}  // namespace zentor
