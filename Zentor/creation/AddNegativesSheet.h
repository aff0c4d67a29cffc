#pragma once

#include "Zentor/creation/AddListSheet.h"
#include "Zentor/creation/model/CreateRequest.h"
#include "Zentor/creation/model/ExistingNegativesReader.h"

namespace zentor {

class AddNegativesSheetModel;
class CreateNegativeConflictCard;

// Adds pasted negative keywords to a whole existing campaign or to one of its ad groups,
// skipping those already there and warning of those that would block the campaign's keywords.
class AddNegativesSheet : public AddListSheet {
    Q_OBJECT

public:
    // `fetch` reads the negatives already in a scope; by default the session's client does.
    AddNegativesSheet(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent = nullptr,
                      ExistingNegativesReader::Fetch fetch = {});

    AddNegativesSheetModel* model() const { return model_; }
    QWidget* scopePicker() const { return scope_; }
    QWidget* readFailureRow() const { return readFailure_.row; }
    CreatePasteBox* negativeBox() const { return list_; }
    CreateNegativeConflictCard* conflictCard() const { return conflicts_; }

private:
    QWidget* buildForm();
    void refill() override;

    AddNegativesSheetModel* model_;
    QWidget* scope_ = nullptr;
    LoadFailure readFailure_;
    CreateNegativeConflictCard* conflicts_ = nullptr;
};

}  // namespace zentor
