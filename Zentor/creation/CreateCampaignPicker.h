#pragma once

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/drill/DrillTree.h"

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;

namespace zentor {

class NameMask;

// The existing campaign to add to: a pop-up of at most 360 points, one entry per campaign in
// the given order (names as Hide Names shows them, " (paused)" after a paused one), or the
// single entry "No campaigns loaded" standing for none. A selection that names no entry
// shows none selected.
class CreateCampaignPicker : public LookWidget {
    Q_OBJECT

public:
    explicit CreateCampaignPicker(NameMask* mask, QWidget* parent = nullptr);

    // Refills the entries and shows `selection`, without telling campaignChosen.
    void setCampaigns(const std::vector<CampaignNode>& campaigns, std::optional<std::int64_t> selection);
    void setSelection(std::optional<std::int64_t> selection);
    const std::optional<std::int64_t>& selection() const { return selection_; }
    QComboBox* comboBox() const { return combo_; }

signals:
    void campaignChosen(std::optional<std::int64_t> campaignId);

private:
    NameMask* mask_;
    QComboBox* combo_;
    std::optional<std::int64_t> selection_;
};

}  // namespace zentor
