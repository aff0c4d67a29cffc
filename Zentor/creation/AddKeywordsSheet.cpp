#include "Zentor/creation/AddKeywordsSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/creation/AdGroupChoices.h"
#include "Zentor/creation/CreateCampaignPicker.h"
#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateCurrencyField.h"
#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetLists.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/CreateTextField.h"
#include "Zentor/creation/model/AddKeywordsSheetModel.h"
#include "ZentorCore/creation/CreateSheetChoice.h"

namespace zentor {

AddKeywordsSheet::AddKeywordsSheet(const CreateRequest& request, AppSession* session, NameMask* mask,
                                   QWidget* parent)
    : CreateSheet(session, mask, parent), model_(new AddKeywordsSheetModel(request, session, this)) {
    setObjectName(QStringLiteral("addKeywordsSheet"));
    QWidget* form = buildForm();
    attach(model_, QStringLiteral("Add keywords"),
           QStringLiteral("Adds keywords to one ad group. Paste as many as you like; duplicates and keywords already "
                          "there are skipped."),
           form, (review_ = makeListReview()).widget);
}

QWidget* AddKeywordsSheet::buildForm() {
    const AddKeywordsState& state = model_->state();
    auto* card = new CreateCard({}, 12, this);
    campaigns_ = new CreateCampaignPicker(mask_, card);
    connect(campaigns_, &CreateCampaignPicker::campaignChosen, this,
            [this](std::optional<std::int64_t> id) { model_->chooseCampaign(id); });
    card->column()->addWidget(new CreateRow(QStringLiteral("Campaign"), campaigns_));

    adGroup_ = makeAdGroupField(card, model_, [this](std::optional<std::int64_t> id) {
        model_->edit([&](auto& s) { s.adGroupId = id; });
    });
    card->column()->addWidget(adGroup_.row);

    card->column()->addWidget(new CreateRow(
        QStringLiteral("Match type"),
        CreateSheetParts::matchPicker(state.defaultMatch, card,
                                      [this](KeywordMatchType match) {
                                          model_->edit([&](auto& s) { s.defaultMatch = match; });
                                      }),
        QStringLiteral("Used for lines that do not say exact or broad.")));

    bid_ = CreateSheetParts::textField(QStringLiteral("ad group default"), 130, state.bidText, card,
                                       [this](std::string text) { model_->edit([&](auto& s) { s.bidText = text; }); });
    currency_ = CreateSheetParts::currencyField(state.typedCurrency, card, [this](std::string text) {
        model_->edit([&](auto& s) { s.typedCurrency = text; });
    });
    card->column()->addWidget(new CreateRow(QStringLiteral("Bid"), CreateSheetParts::row({bid_, currency_}, card),
                                            QStringLiteral("Leave empty to use the ad group's default bid.")));

    auto* keywordColumn = new QWidget(card);
    keywords_ = CreateSheetParts::pasteBox(170, state.text, keywordColumn,
                                           [this](std::string text) { model_->edit([&](auto& s) { s.text = text; }); });
    formStats_ = new CreateListStats(mask_, keywordColumn);
    listColumn(keywordColumn, keywords_, formStats_);
    card->column()->addWidget(new CreateRow(
        QStringLiteral("Keywords"), keywordColumn, QString::fromUtf8(CreateSheetParts::keywordListHint)));
    return card;
}

void AddKeywordsSheet::refill() {
    const AddKeywordsTarget& target = model_->target();
    const AddKeywordsDerived& derived = model_->derived();
    const KeywordParseResult& parsed = model_->parsed();
    const auto& campaigns = model_->campaigns();
    campaigns_->setCampaigns(campaigns, target.effectiveCampaignId);
    const CampaignNode* campaign = CreateSheetChoice::campaign(campaigns, target.effectiveCampaignId);
    refillChoices(adGroup_.picker, adGroupChoices(campaign, mask_, true), target.effectiveAdGroupId);
    showAdGroupState(adGroup_, derived.adGroupHint, derived.loadFailed);
    bid_->setInvalid(derived.bidInvalid);
    currency_->setKnown(CreateSheetParts::known(target.knownCurrency));

    const CreateListStats::Input stats = CreateSheetLists::addKeywordsStats(parsed);
    formStats_->setInput(stats);
    review_.preview->setRows(CreateSheetLists::keywordRows(parsed.keywords), CreateSheetLists::previewLimit);
    review_.statsCard->setVisible(derived.statsInReview);
    if (derived.statsInReview) review_.stats->setInput(stats);
}

}  // namespace zentor
