#include "Zentor/creation/CreateCampaignPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include "Zentor/creation/model/CreateShellText.h"

namespace zentor {

CreateCampaignPicker::CreateCampaignPicker(NameMask* mask, QWidget* parent)
    : LookWidget(parent), mask_(mask), combo_(new QComboBox(this)) {
    setObjectName(QStringLiteral("createCampaignPicker"));
    combo_->setAccessibleName(QStringLiteral("Campaign"));
    combo_->setMaximumWidth(360);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(combo_, 0, Qt::AlignLeft);
    setCampaigns({}, std::nullopt);
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        const QVariant id = combo_->itemData(index);
        selection_ = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
        emit campaignChosen(selection_);
    });
}

void CreateCampaignPicker::setCampaigns(const std::vector<CampaignNode>& campaigns,
                                        std::optional<std::int64_t> selection) {
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    if (campaigns.empty()) {
        combo_->addItem(QString::fromUtf8(CreateShellText::noCampaigns));
    } else {
        for (const auto& [id, name] : CreateShellText::campaignChoices(campaigns, mask_)) {
            combo_->addItem(QString::fromStdString(name), QVariant::fromValue<qlonglong>(id));
        }
    }
    setSelection(selection);
}

void CreateCampaignPicker::setSelection(std::optional<std::int64_t> selection) {
    const QSignalBlocker quiet(combo_);
    selection_ = selection;
    int index = -1;
    if (selection) index = combo_->findData(QVariant::fromValue<qlonglong>(*selection));
    // "No campaigns loaded" stands for no campaign.
    else if (combo_->count() == 1 && !combo_->itemData(0).isValid())
        index = 0;
    combo_->setCurrentIndex(index);
}

}  // namespace zentor
