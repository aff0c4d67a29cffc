#pragma once

#include "Zentor/creation/AddListSheet.h"
#include "Zentor/creation/model/CreateRequest.h"

namespace zentor {

class AddKeywordsSheetModel;
class CreateCurrencyField;
class CreateTextField;

// Adds pasted keywords to one existing ad group of the session's app.
class AddKeywordsSheet : public AddListSheet {
    Q_OBJECT

public:
    AddKeywordsSheet(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent = nullptr);

    AddKeywordsSheetModel* model() const { return model_; }
    CreateTextField* bidField() const { return bid_; }
    CreateCurrencyField* currencyField() const { return currency_; }
    CreatePasteBox* keywordBox() const { return list_; }

private:
    QWidget* buildForm();
    void refill() override;

    AddKeywordsSheetModel* model_;
    CreateTextField* bid_ = nullptr;
    CreateCurrencyField* currency_ = nullptr;
};

}  // namespace zentor
