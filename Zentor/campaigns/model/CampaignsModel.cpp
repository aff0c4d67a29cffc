#include "Zentor/campaigns/model/CampaignsModel.h"

#include <QThreadPool>

#include "Zentor/campaigns/model/CampaignsFilters.h"
#include "Zentor/campaigns/model/CampaignsNavigation.h"
#include "Zentor/campaigns/model/CampaignsRange.h"
#include "Zentor/campaigns/model/CampaignsRevenue.h"
#include "Zentor/campaigns/model/CampaignsRows.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/foundation/GivenOrOwnPool.h"
#include "ZentorCore/platform/UserDefaults.h"

#include <utility>

namespace zentor {

namespace {
// Cache reads and RevenueCat loads of one app.
constexpr int campaignsPoolThreads = 4;
}  // namespace

CampaignsModel::CampaignsModel(CampaignsDependencies dependencies, QObject* parent) : QObject(parent) {
    // A fixed size, not one thread a CPU: on a one-CPU machine a slow revenue load would
    // otherwise hold every cache read queued behind it.
    dependencies.pool = givenOrOwnPool(dependencies.pool, ownPool_, campaignsPoolThreads);
    // The range and the column choices share one store.
    if (!dependencies.defaults) dependencies.defaults = std::make_shared<InMemoryDefaults>();
    filters_ = std::make_unique<CampaignsFilters>(dependencies.defaults);
    navigation_ = std::make_unique<CampaignsNavigation>();
    testBids_ = std::make_unique<CampaignsTestBids>(*this);
    tree_ = std::make_unique<CampaignsTree>(dependencies, *this);
    revenue_ = std::make_unique<CampaignsRevenue>(dependencies, *this);
    rows_ = std::make_unique<CampaignsRows>(dependencies.mask, dependencies.pool, *this);
    range_ = std::make_unique<CampaignsRange>(dependencies, *this);
}

CampaignsModel::~CampaignsModel() {
    // The parts stop their work first; then the own pool, if any, waits for what still runs.
    range_.reset();
    rows_.reset();
    revenue_.reset();
    tree_.reset();
    testBids_.reset();
    navigation_.reset();
    filters_.reset();
    if (ownPool_) ownPool_->waitForDone();
}

}  // namespace zentor
