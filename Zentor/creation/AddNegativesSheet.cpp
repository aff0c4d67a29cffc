#include "Zentor/creation/AddNegativesSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/creation/AdGroupChoices.h"
#include "Zentor/creation/CreateCampaignPicker.h"
#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "Zentor/creation/CreateNegativeConflictCard.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetLists.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/model/AddNegativesSheetModel.h"
#include "ZentorCore/creation/CreateSheetChoice.h"

namespace zentor {

AddNegativesSheet::AddNegativesSheet(const CreateRequest& request, AppSession* session, NameMask* mask,
                                     QWidget* parent, ExistingNegativesReader::Fetch fetch)
    : CreateSheet(session, mask, parent),
      model_(new AddNegativesSheetModel(request, session, this, std::move(fetch))) {
    setObjectName(QStringLiteral("addNegativesSheet"));
    QWidget* form = buildForm();
    attach(model_, QStringLiteral("Add negative keywords"),
           QStringLiteral("Negative keywords stop your ad from showing for those searches. Add them to a whole "
                          "campaign or to one ad group."),
           form, (review_ = makeListReview(conflicts_ = new CreateNegativeConflictCard(mask_, this))).widget);
}

QWidget* AddNegativesSheet::buildForm() {
    const AddNegativesState& state = model_->state();
    auto* card = new CreateCard({}, 12, this);
    campaigns_ = new CreateCampaignPicker(mask_, card);
    connect(campaigns_, &CreateCampaignPicker::campaignChosen, this,
            [this](std::optional<std::int64_t> id) { model_->chooseCampaign(id); });
    card->column()->addWidget(new CreateRow(QStringLiteral("Campaign"), campaigns_));

    scope_ = CreateSheetParts::segments(QStringLiteral("Scope"),
                                        {QStringLiteral("Whole campaign"), QStringLiteral("One ad group")},
                                        state.wholeCampaign ? 0 : 1, card, [this](int index) {
                                            model_->edit([&](auto& s) { s.wholeCampaign = index == 0; });
                                        });
    card->column()->addWidget(new CreateRow(QStringLiteral("Applies to"), scope_));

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

    auto* listColumn = new QWidget(card);
    negatives_ = CreateSheetParts::pasteBox(170, state.text, listColumn,
                                            [this](std::string text) { model_->edit([&](auto& s) { s.text = text; }); });
    formStats_ = new CreateListStats(mask_, listColumn);
    QVBoxLayout* listLayout = CreateSheet::listColumn(listColumn, negatives_, formStats_);
    readFailure_ = makeLoadFailure(listColumn);
    readFailure_.text->hide();  // the statistics' note says it
    connect(readFailure_.retry, &QPushButton::clicked, model_, &AddNegativesSheetModel::retryExisting);
    listLayout->addWidget(readFailure_.row, 0, Qt::AlignLeft);
    card->column()->addWidget(new CreateRow(
        QStringLiteral("Negative keywords"), listColumn,
        QStringLiteral("One per line (or separated by , or ;). Add \"exact\" or \"broad\" after a comma; [free] means "
                       "exact. No bids.")));
    return card;
}

void AddNegativesSheet::refill() {
    const AddNegativesState& state = model_->state();
    const AddNegativesTarget& target = model_->target();
    const AddNegativesDerived& derived = model_->derived();
    const auto& parsed = model_->parsed();
    const auto& campaigns = model_->campaigns();
    campaigns_->setCampaigns(campaigns, target.effectiveCampaignId);
    const CampaignNode* campaign = CreateSheetChoice::campaign(campaigns, target.effectiveCampaignId);
    refillChoices(adGroup_.picker, adGroupChoices(campaign, mask_, false), target.effectiveAdGroupId);
    adGroup_.row->setVisible(!state.wholeCampaign);
    showAdGroupState(adGroup_, derived.adGroupHint, derived.loadFailed);
    readFailure_.row->setVisible(model_->existing().kind == ExistingNegatives::Kind::failed);

    const CreateListStats::Input stats = CreateSheetLists::addNegativesStats(parsed, derived);
    formStats_->setInput(stats);
    conflicts_->setConflicts(derived.conflicts, derived.blocking, !derived.ownKeywords.has_value());
    review_.preview->setRows(CreateSheetLists::negativeRows(parsed.negatives), CreateSheetLists::previewLimit);
    review_.statsCard->setVisible(derived.statsInReview);
    if (derived.statsInReview) review_.stats->setInput(stats);
}

}  // namespace zentor
