#pragma once

#include <QObject>

#include "Zentor/campaigns/model/CampaignsDependencies.h"

#include <memory>

class QThreadPool;

namespace zentor {

class CampaignsFilters;
class CampaignsNavigation;
class CampaignsRange;
class CampaignsRevenue;
class CampaignsRows;
class CampaignsTestBids;
class CampaignsTree;

// The campaigns of one app, owned by its session. It owns the parts the campaign screens
// read and hands them out; a screen includes the header of the part it reads and connects
// to that part's signals:
// - range(): the report range and its refresh, with the note after a manual one;
// - tree(): the drill-down of the range, its loading from Apple Ads and the disk cache;
// - testBids(): the bids set in test mode;
// - revenue(): the RevenueCat join;
// - rows(): the rows of the tables and their sort orders;
// - filters(): the filters and the column choices;
// - navigation(): the open screens with their history, segments and selected rows.
//
// Main thread only. The parts live as long as the model; work they started stops when it
// goes, and nothing it brings is applied.
class CampaignsModel : public QObject {
    Q_OBJECT

public:
    explicit CampaignsModel(CampaignsDependencies dependencies, QObject* parent = nullptr);
    ~CampaignsModel() override;

    CampaignsRange* range() const { return range_.get(); }
    CampaignsTree* tree() const { return tree_.get(); }
    CampaignsTestBids* testBids() const { return testBids_.get(); }
    CampaignsRevenue* revenue() const { return revenue_.get(); }
    CampaignsRows* rows() const { return rows_.get(); }
    CampaignsFilters* filters() const { return filters_.get(); }
    CampaignsNavigation* navigation() const { return navigation_.get(); }

private:
    // Declared before the parts, so that the parts go (and stop their work) before the pool
    // waits for what still runs on it.
    std::unique_ptr<QThreadPool> ownPool_;
    std::unique_ptr<CampaignsFilters> filters_;
    std::unique_ptr<CampaignsNavigation> navigation_;
    std::unique_ptr<CampaignsTestBids> testBids_;
    std::unique_ptr<CampaignsTree> tree_;
    std::unique_ptr<CampaignsRevenue> revenue_;
    std::unique_ptr<CampaignsRows> rows_;
    std::unique_ptr<CampaignsRange> range_;
};

}  // namespace zentor
