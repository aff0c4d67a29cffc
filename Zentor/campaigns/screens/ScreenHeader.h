#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"
#include "ZentorCore/drill/DrillRoute.h"
#include "ZentorCore/drill/DrillTree.h"

#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace zentor {

class CampaignsModel;
class StatusChip;
class TotalsHeader;

// What a campaign or ad group screen puts in its header.
struct ScreenHeaderInput {
    std::vector<DrillRoute> crumbs;  // from the campaign down to the shown node
    std::string node;                // the shown node's name, already masked
    std::string status;              // its Apple Ads status word
    RowState state = RowState::running;
    DrillTotals totals;
    bool filtered = false;  // the totals are the sum of the rows shown

    friend bool operator==(const ScreenHeaderInput&, const ScreenHeaderInput&) = default;
};

// The top of a campaign or ad group screen: a back button, crumbs from "Campaigns" down to the
// shown node with its status chip, and the node's totals under them. The crumbs act only on
// the model's navigation history.
class ScreenHeader : public LookWidget {
    Q_OBJECT

public:
    ScreenHeader(CampaignsModel& model, QWidget* parent = nullptr);

    void setInput(const ScreenHeaderInput& input);
    const ScreenHeaderInput& input() const { return input_; }

    // The title of a crumb above the shown node: the campaign's or ad group's name through the
    // name mask, "Campaign" or "Ad group" (also masked) when the shown result has none.
    static std::string crumbTitle(const CampaignsModel& model, const DrillRoute& route);
    // The report range's title for the totals view.
    static std::string rangeTitle(const CampaignsModel& model);

    // Removes the last open route; nothing on the campaign list.
    void goBack();
    // Opens the path a crumb link stands for.
    void openPath(const std::vector<DrillRoute>& path);

    TotalsHeader* totalsHeader() const { return totals_; }
    StatusChip* statusChip() const { return chip_; }

protected:
    void lookChangedEvent() override;

private:
    void rebuildCrumbs();
    void updateTotals();

    CampaignsModel& model_;
    ScreenHeaderInput input_;
    QHBoxLayout* crumbRow_ = nullptr;
    QToolButton* back_ = nullptr;
    StatusChip* chip_ = nullptr;
    TotalsHeader* totals_ = nullptr;
};

}  // namespace zentor
