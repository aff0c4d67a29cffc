#include "Zentor/session/BidApplyFlow.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include "Zentor/campaigns/model/CampaignsModel.h"
#include "Zentor/campaigns/model/CampaignsTestBids.h"
#include "Zentor/campaigns/model/CampaignsTree.h"
#include "Zentor/foundation/MainThreadHop.h"
#include "Zentor/session/AppSession.h"
#include "Zentor/session/BidTruth.h"
#include "Zentor/session/RankRefresh.h"
#include "Zentor/session/SessionBidSink.h"
#include "Zentor/session/SessionBids.h"
#include "ZentorCore/bids/AdsBidUpdater.h"
#include "ZentorCore/bids/BidApplier.h"

#include <exception>
#include <utility>
#include <variant>

namespace zentor {

BidApplyFlow::BidApplyFlow(AppSession* session, std::vector<BidChange> changes, Options options)
    : QObject(session),
      session_(session),
      changes_(std::move(changes)),
      options_(options),
      testModeEnds_(session->testModeEnds()) {}

BidApplyFlow* BidApplyFlow::start(AppSession* session, std::vector<BidChange> changes, Options options) {
    auto* flow = new BidApplyFlow(session, std::move(changes), options);
    flow->send();
    return flow;
}

void BidApplyFlow::send() {
    using Outcome = std::variant<std::vector<BidChangeResult>, std::string>;
    runThenApplyOnMainThread(
        session_->workerPool(), this,
        [changes = changes_, client = session_->client(), dryRun = options_.dryRun]() -> Outcome {
            try {
                AdsBidUpdater updater(client);
                return BidApplier::apply(changes, updater, dryRun);
            } catch (const std::exception& error) {
                return std::string(error.what());
            }
        },
        [this](Outcome outcome) {
            if (auto* results = std::get_if<std::vector<BidChangeResult>>(&outcome)) {
                takeResults(std::move(*results), std::nullopt);
            } else {
                const std::string message = std::get<std::string>(outcome);
                takeResults(BidTruth::failedResults(changes_, message), message);
            }
        });
}

void BidApplyFlow::takeResults(std::vector<BidChangeResult> results, std::optional<std::string> failure) {
    results_ = std::move(results);
    failure_ = std::move(failure);
    emit resultsReady();
    if (!session_) return finish();

    if (!options_.dryRun) return readBack();

    // Test mode ended while the changes were on their way: the screens show Apple's bids
    // now, and a test amount left on them would be where the next live change starts.
    if (session_->testModeEnds() != testModeEnds_) return finish();

    // Raised or changed, the rows show the test amounts with their mark until the next refresh.
    std::map<std::int64_t, Money> bids;
    for (const BidChangeResult& result : *results_) {
        if (result.success) bids.insert_or_assign(result.change.keywordId, result.change.newBid);
    }
    session_->campaigns()->testBids()->add(bids);
    session_->applyTestBids(bids);
    session_->bids()->record(*results_, true);
    finish();
}

void BidApplyFlow::readBack() {
    // Which campaigns to read is decided on the main thread, where the models live.
    const std::vector<std::int64_t> ids = BidTruth::changedIds(changes_);
    const std::vector<KeywordRankStatus>& shown = session_->rank()->statuses();
    const std::vector<std::int64_t> campaigns =
        BidTruth::campaignsToRead(changes_, session_->campaigns()->tree()->campaignIds(ids), shown);
    runThenApplyOnMainThread(
        session_->workerPool(), this,
        [campaigns, client = session_->client()] {
            return BidTruth::readCampaigns(campaigns,
                                           [&client](std::int64_t campaignId) { return client.keywords(campaignId); });
        },
        [this](BidTruth::ReadBack read) {
            if (!session_) return finish();
            SessionBidSink sink(session_);
            verdicts_ = BidTruth::finish(changes_, *results_, read, sink);
            emit verdictsReady();
            refreshThenFinish();
        });
}

void BidApplyFlow::refreshThenFinish() {
    if (!session_) return finish();
    QPointer<BidApplyFlow> self(this);
    session_->rank()->refresh(true, true, false, false, [self] {
        if (self) self->finish();
    });
}

void BidApplyFlow::finish() {
    emit finished();
    deleteLater();
}

}  // namespace zentor
