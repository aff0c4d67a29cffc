#include "Zentor/models/AppModel.h"

#include <QCoreApplication>
#include <QThreadPool>

#include "Zentor/foundation/GivenOrOwnPool.h"
#include "Zentor/foundation/NameMask.h"
#include "Zentor/foundation/ObservableDefaults.h"
#include "Zentor/models/AppAccounts.h"
#include "Zentor/models/AppMetadataStore.h"
#include "Zentor/models/SessionRegistry.h"
#include "Zentor/revenuecat/model/RevenueCatAccess.h"
#include "Zentor/revenuecat/model/RevenueCatModel.h"
#include "Zentor/revenuecat/model/RevenueCatModelDependencies.h"
#include "ZentorCore/api/ServiceEndpoints.h"
#include "ZentorCore/platform/CurlTransport.h"
#include "ZentorCore/rank/ZentorService.h"

#include <utility>

namespace zentor {

namespace {

// Per-account loads and App Store lookups each run as a task of their own; the pool holds at
// most this many threads, the rest wait their turn.
constexpr int ownPoolThreads = 32;

// A TokenProvider that keeps its transport alive as long as itself.
class OwningTokenProvider : public AccessTokenProviding {
public:
    OwningTokenProvider(const Credentials& credentials, std::shared_ptr<HTTPTransport> transport,
                        const std::string& tokenURL, Clock clock)
        : transport_(std::move(transport)), inner_(credentials, *transport_, tokenURL, std::move(clock)) {}

    std::string accessToken(std::stop_token stop) override { return inner_.accessToken(stop); }
    void invalidate() override { inner_.invalidate(); }

private:
    std::shared_ptr<HTTPTransport> transport_;
    TokenProvider inner_;
};

// The promoted apps of the accounts whose campaigns loaded.
std::vector<std::string> promotedApps(const std::vector<AccountItem>& accounts) {
    std::vector<std::string> adamIds;
    for (const AccountItem& account : accounts) {
        if (account.state.kind() != AccountItem::State::Kind::ready) continue;
        for (const AppEntry& entry : account.state.entries()) adamIds.push_back(entry.adamId);
    }
    return adamIds;
}

}  // namespace

AppModelDependencies AppModelDependencies::live(std::shared_ptr<WritableCredentialStore> store, NameMask* mask,
                                                NotesModel* notes, AppIconSource* icons) {
    AppModelDependencies deps;
    deps.store = std::move(store);
    deps.transport = std::make_shared<CurlTransport>();
    deps.defaults = ObservableDefaults::standard();
    deps.launch = LaunchOptions::current();
    deps.mask = mask;
    deps.notes = notes;
    deps.icons = icons;
    // Apple's addresses, unless a test run points them at a local server.
    ServiceEndpoints endpoints = ServiceEndpoints::current();
    deps.apiBaseURL = endpoints.apiBaseURL;
    deps.tokenURL = endpoints.tokenURL;
    deps.appStoreBaseURL = endpoints.appStoreLookupURL;
    return deps;
}

AppModel::AppModel(AppModelDependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), launch_(deps_.launch) {
    if (!deps_.defaults) deps_.defaults = std::make_shared<InMemoryDefaults>();
    if (!deps_.makeTokenProvider) {
        deps_.makeTokenProvider = [transport = deps_.transport, tokenURL = deps_.tokenURL,
                                   clock = deps_.clock](const Credentials& credentials) {
            return std::make_shared<OwningTokenProvider>(credentials, transport, tokenURL, clock);
        };
    }
    if (deps_.mask == nullptr) ownMask_ = std::make_unique<NameMask>(deps_.defaults, launch_);
    mask_ = deps_.mask != nullptr ? deps_.mask : ownMask_.get();
    pool_ = givenOrOwnPool(deps_.pool, ownPool_, ownPoolThreads);
    RevenueCatModelDependencies revenueCat =
        deps_.revenueCat ? *deps_.revenueCat
                         : RevenueCatModelDependencies::live(deps_.transport, deps_.defaults, pool_);
    if (revenueCat.pool == nullptr) revenueCat.pool = pool_;
    if (!revenueCat.defaults) revenueCat.defaults = deps_.defaults;
    revenueCat_ = new RevenueCatModel(std::move(revenueCat), this);

    metadata_ = new AppMetadataStore(deps_, mask_, pool_, this);
    accounts_ = new AppAccounts(
        deps_, mask_, pool_,
        [metadata = metadata_](const std::vector<AccountItem>& accounts, std::function<void()> finished) {
            metadata->fetchMissing(promotedApps(accounts), std::move(finished));
        },
        this);
    sessions_ = new SessionRegistry(this, *accounts_, deps_, mask_, pool_, this);
    // What was made with the old credentials goes with them.
    QObject::connect(accounts_, &AppAccounts::credentialsReplaced, sessions_, &SessionRegistry::dropAll);
    dryRun_ = launch_.forceDryRun;

    // The window closes at once on quit: nothing it waits for is left talking to the network.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AppModel::stopWork);
}

AppModel::~AppModel() {
    // Stop first, then wait: the pool's tasks end as soon as their transfers are cancelled.
    stopWork();
    if (ownPool_) ownPool_->waitForDone();
}

void AppModel::stopWork() {
    accounts_->stop();
    metadata_->stop();
    // Lets go of the campaigns' work that waits on the RevenueCat model.
    revenueCat_->access()->stop();
}

void AppModel::setDryRun(bool on) {
    if (on == dryRun_) return;
    dryRun_ = on;
    emit dryRunChanged(on);
}

}  // namespace zentor
