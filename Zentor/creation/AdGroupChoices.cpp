#include "Zentor/creation/AdGroupChoices.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

#include "Zentor/foundation/NameMask.h"
#include "ZentorCore/drill/DrillTree.h"

namespace zentor {

std::vector<IdChoice> adGroupChoices(const CampaignNode* campaign, NameMask* mask, bool markPaused) {
    if (!campaign || campaign->adGroups.empty()) return {{std::nullopt, QStringLiteral("No ad groups")}};
    std::vector<IdChoice> choices;
    choices.reserve(campaign->adGroups.size());
    for (const auto& group : campaign->adGroups) {
        QString label = QString::fromStdString(mask ? mask->adGroup(group.id, group.name) : group.name);
        if (markPaused && group.isPaused) label += QStringLiteral(" (paused)");
        choices.push_back({group.id, label});
    }
    return choices;
}

namespace {

QVariant idData(std::optional<std::int64_t> id) { return id ? QVariant::fromValue<qlonglong>(*id) : QVariant(); }

int indexOf(const std::vector<IdChoice>& choices, std::optional<std::int64_t> id) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].id == id) return static_cast<int>(i);
    return -1;
}

}  // namespace

void refillChoices(QComboBox* box, const std::vector<IdChoice>& choices, std::optional<std::int64_t> selected) {
    const QSignalBlocker blocker(box);
    bool same = box->count() == static_cast<int>(choices.size());
    for (int i = 0; same && i < box->count(); ++i)
        same = box->itemText(i) == choices[static_cast<std::size_t>(i)].label &&
               box->itemData(i) == idData(choices[static_cast<std::size_t>(i)].id);
    if (!same) {
        box->clear();
        for (const auto& choice : choices) box->addItem(choice.label, idData(choice.id));
    }
    box->setCurrentIndex(indexOf(choices, selected));
}

std::optional<std::int64_t> chosenId(const QComboBox* box) {
    const QVariant data = box->currentData();
    if (!data.isValid()) return std::nullopt;
    return data.toLongLong();
}

}  // namespace zentor
