#pragma once

#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/screens/DrillScreenBase.h"
#include "ZentorCore/drill/DrillRowOrdering.h"

#include <cstdint>

class QAbstractButton;
class QButtonGroup;

namespace zentor {

class FilterBar;
class ScreenHeader;

// One campaign: its header with the totals, the "Ad groups" / "Keywords" segment (kept in the
// model per campaign), the filter bar and the table of the chosen segment, or the state that
// stands in for it. It loads the campaign's children when they are missing, the rank check
// when keywords show, and the campaign's keyword revenue whenever the RevenueCat situation
// changes while keywords show.
class CampaignScreen : public DrillScreenBase {
    Q_OBJECT

public:
    CampaignScreen(CampaignsModel& model, AppSession& session, std::int64_t campaignId, QWidget* parent = nullptr);

    std::int64_t campaignId() const { return campaignId_; }
    ScreenHeader* header() const { return header_; }
    FilterBar* filterBar() const { return bar_; }
    QAbstractButton* segmentButton(CampaignsNavigation::Segment segment) const;

protected:
    void render() override;

private:
    std::int64_t campaignId_;
    ScreenHeader* header_ = nullptr;
    QWidget* picker_ = nullptr;
    QButtonGroup* segments_ = nullptr;
    FilterBar* bar_ = nullptr;
    QWidget* divider_ = nullptr;
    IdentityJob childrenJob_;
    IdentityJob rankJob_;
    IdentityJob revenueJob_;
    DrillRowOrdering ordering_;
};

}  // namespace zentor
