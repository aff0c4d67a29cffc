#pragma once

#include "Zentor/campaigns/screens/DrillScreenBase.h"
#include "ZentorCore/drill/DrillRowOrdering.h"

#include <cstdint>

namespace zentor {

class FilterBar;
class ScreenHeader;

// One ad group: its header with the totals, the filter bar and its keywords, or the state
// that stands in for them. It loads the rank check once, and the campaign's keyword revenue
// whenever the RevenueCat situation changes.
class AdGroupScreen : public DrillScreenBase {
    Q_OBJECT

public:
    AdGroupScreen(CampaignsModel& model, AppSession& session, std::int64_t campaignId, std::int64_t adGroupId,
                  QWidget* parent = nullptr);

    ScreenHeader* header() const { return header_; }
    FilterBar* filterBar() const { return bar_; }

protected:
    void render() override;

private:
    std::int64_t campaignId_;
    std::int64_t adGroupId_;
    ScreenHeader* header_ = nullptr;
    FilterBar* bar_ = nullptr;
    QWidget* divider_ = nullptr;
    IdentityJob revenueJob_;
    // Sort keys of the kept rows, made once per row set and column.
    DrillRowOrdering ordering_;
};

}  // namespace zentor
