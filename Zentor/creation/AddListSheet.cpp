#include "Zentor/creation/AddListSheet.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Zentor/creation/AdGroupChoices.h"
#include "Zentor/creation/CreateCampaignPicker.h"
#include "Zentor/creation/CreateCard.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateRow.h"
#include "Zentor/creation/CreateSheetLists.h"
#include "Zentor/creation/CreateSheetParts.h"
#include "Zentor/creation/model/CreateSheetModel.h"
#include "ZentorCore/creation/CreateSheetChoice.h"

namespace zentor {

void AddListSheet::addAdGroupRows(CreateCard* card, CreateSheetModel* model, KeywordMatchType match,
                                  std::function<void(std::optional<std::int64_t>)> adGroupChosen,
                                  std::function<void(KeywordMatchType)> matchChosen) {
    auto* column = new QWidget(card);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    adGroup_.picker = new QComboBox(column);
    adGroup_.picker->setAccessibleName(QStringLiteral("Ad group"));
    adGroup_.picker->setMaximumWidth(360);
    connect(adGroup_.picker, &QComboBox::currentIndexChanged, this,
            [picker = adGroup_.picker, chosen = std::move(adGroupChosen)] { chosen(chosenId(picker)); });
    layout->addWidget(adGroup_.picker, 0, Qt::AlignLeft);
    adGroup_.failure = makeLoadFailure(column);
    connect(adGroup_.failure.retry, &QPushButton::clicked, model, &CreateSheetModel::retryChildren);
    layout->addWidget(adGroup_.failure.row);
    adGroup_.row = new CreateRow(QStringLiteral("Ad group"), column);
    card->column()->addWidget(adGroup_.row);

    card->column()->addWidget(new CreateRow(QStringLiteral("Match type"),
                                            CreateSheetParts::matchPicker(match, card, std::move(matchChosen)),
                                            QStringLiteral("Used for lines that do not say exact or broad.")));
}

QVBoxLayout* AddListSheet::makeList(QWidget* column, const std::string& text, std::function<void(std::string)> edited) {
    list_ = CreateSheetParts::pasteBox(170, text, column, std::move(edited));
    formStats_ = new CreateListStats(mask_, column);
    return listColumn(column, list_, formStats_);
}

void AddListSheet::refillTarget(const std::vector<CampaignNode>& campaigns, std::optional<std::int64_t> campaignId,
                                std::optional<std::int64_t> adGroupId, bool markPaused,
                                const std::optional<std::string>& hint, bool failed) {
    campaigns_->setCampaigns(campaigns, campaignId);
    const CampaignNode* campaign = CreateSheetChoice::campaign(campaigns, campaignId);
    refillChoices(adGroup_.picker, adGroupChoices(campaign, mask_, markPaused), adGroupId);
    adGroup_.row->setHint(hint && !failed ? QString::fromStdString(*hint) : QString());
    if (failed && hint) adGroup_.failure.text->setText(QString::fromStdString(*hint));
    adGroup_.failure.row->setVisible(failed && hint.has_value());
}

void AddListSheet::refillList(const CreateListStats::Input& stats, const std::vector<CreateKeywordPreview::Row>& rows,
                              bool statsInReview) {
    formStats_->setInput(stats);
    review_.preview->setRows(rows, CreateSheetLists::previewLimit);
    review_.statsCard->setVisible(statsInReview);
    if (statsInReview) review_.stats->setInput(stats);
}

}  // namespace zentor
