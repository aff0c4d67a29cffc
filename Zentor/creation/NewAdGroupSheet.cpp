/*
 * Builds the form for a new ad group and ties its controls to the sheet's model. Input goes
 * through model_->edit, where each callback changes one field of the state. Results come back
 * through refill, which reads the state and the derived values and updates the campaign picker,
 * the bid's invalid mark, the currency and the status hint. The name and bid texts are taken from
 * the state only while the form is built, so refill does not write over what the user is typing.
 */
#include "Zentor/creation/NewAdGroupSheet.h"

#include <QVBoxLayout>

#include "Zentor/creation/CreateCampaignPicker.h"
#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateCurrencyField.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/CreateStatusPicker.h"
#include "Zentor/creation/CreateTextField.h"
#include "Zentor/creation/model/NewAdGroupSheetModel.h"
#include "ZentorCore/creation/CreateSheetChoice.h"

namespace zentor {

NewAdGroupSheet::NewAdGroupSheet(const CreateRequest& request, AppSession* session, NameMask* mask, QWidget* parent)
    : CreateSheet(session, mask, parent), model_(new NewAdGroupSheetModel(request, session, this)) {
    setObjectName(QStringLiteral("newAdGroupSheet"));
    // The form comes before attach, because refill dereferences pointers that buildForm sets;
    // buildForm in turn reads model_, which the initialiser list has made.
    QWidget* form = buildForm();
    attach(model_, QStringLiteral("New ad group"),
           QStringLiteral("Adds an ad group to an existing campaign. It is created paused, with Search Match off."),
           form, nullptr);
}

QWidget* NewAdGroupSheet::buildForm() {
    const NewAdGroupState& state = model_->state();
    auto* card = new CreateCard({}, 12, this);
    campaigns_ = addCampaignRow(
        card, [this](std::optional<std::int64_t> id) { model_->edit([&](auto& s) { s.campaignId = id; }); });

    // The inner lambda borrows text by reference, so edit has to run it before returning.
    name_ = CreateSheetParts::textField(QStringLiteral("Core keywords"), 320, state.name, card,
                                        [this](std::string text) { model_->edit([&](auto& s) { s.name = text; }); });
    card->column()->addWidget(new CreateRow(QStringLiteral("Name"), name_));

    // The bid stays in the state as typed text; refill judges it with amountInvalid.
    bid_ = CreateSheetParts::textField(QStringLiteral("1.50"), 110, state.bidText, card,
                                       [this](std::string text) { model_->edit([&](auto& s) { s.bidText = text; }); });
    currency_ = CreateSheetParts::currencyField(state.typedCurrency, card, [this](std::string text) {
        model_->edit([&](auto& s) { s.typedCurrency = text; });
    });
    card->column()->addWidget(
        new CreateRow(QStringLiteral("Default max bid"), CreateSheetParts::row({bid_, currency_}, card),
                      QStringLiteral("What you pay at most per tap, for keywords without their own bid.")));

    QWidget* searchMatch = CreateSheetParts::toggle(
        state.searchMatch, card, [this](bool on) { model_->edit([&](auto& s) { s.searchMatch = on; }); });
    card->column()->addWidget(
        new CreateRow(QStringLiteral("Search Match"), searchMatch,
                      QStringLiteral("Apple also matches your ad to searches it picks itself. Off by default.")));

    auto* status = new CreateStatusPicker(state.status, card);
    connect(status, &CreateStatusPicker::statusChosen, this,
            [this](CreationStatus chosen) { model_->edit([&](auto& s) { s.status = chosen; }); });
    statusRow_ = new CreateRow(QStringLiteral("Status"), status,
                               QString::fromStdString(CreateSheetChoice::statusHint(state.status)));
    card->column()->addWidget(statusRow_);
    return card;
}

void NewAdGroupSheet::refill() {
    const NewAdGroupDerived& derived = model_->derived();
    // Passes the derived effectiveCampaignId, which is a different field from the state's
    // campaignId that the picker's callback writes.
    campaigns_->setCampaigns(model_->campaigns(), derived.effectiveCampaignId);
    bid_->setInvalid(CreateSheetChoice::amountInvalid(model_->state().bidText));
    currency_->setKnown(CreateSheetParts::known(derived.knownCurrency));
    statusRow_->setHint(QString::fromStdString(CreateSheetChoice::statusHint(model_->state().status)));
}

}  // namespace zentor
