/*
 * Works out which negative keywords to add, taking into account those that already exist.
 * recompute finds the target, points the reader at its key, parses the text against what the
 * reader holds, and derives the plan and output_. When the reader reports a change, the same
 * recompute is scheduled, so late results reach the plan the way an edit does.
 */
#include "Zentor/creation/model/AddNegativesSheetModel.h"

#include <QSignalBlocker>

#include "Zentor/creation/model/CreateSupport.h"
#include "Zentor/session/AppSession.h"

namespace zentor {

AddNegativesSheetModel::AddNegativesSheetModel(const CreateRequest& request, AppSession* session, QObject* parent,
                                               ExistingNegativesReader::Fetch fetch)
    : CreateSheetModel(session, parent) {
    // A fetch passed in wins over the client's; with neither that nor a session, it stays empty.
    if (!fetch && session) fetch = ExistingNegativesReader::fromClient(session->client());
    reader_ = new ExistingNegativesReader(session ? session->workerPool() : nullptr, std::move(fetch), this);
    connect(reader_, &ExistingNegativesReader::existingChanged, this, &AddNegativesSheetModel::scheduleRecompute);
    state_.campaignId = request.campaignId;
    state_.adGroupId = request.adGroupId;
    // A request without an ad group starts on the whole campaign; one naming ad group 7 starts
    // with this false.
    state_.wholeCampaign = !request.adGroupId;
    recomputeNow();
}

void AddNegativesSheetModel::edit(const std::function<void(AddNegativesState&)>& change) {
    change(state_);
    scheduleRecompute();
}

void AddNegativesSheetModel::chooseCampaign(std::optional<std::int64_t> campaignId) {
    state_.campaignId = campaignId;
    state_.adGroupId.reset();
    scheduleRecompute();
}

void AddNegativesSheetModel::retryExisting() { reader_->retry(); }

void AddNegativesSheetModel::recompute() {
    const auto& campaigns = loadedCampaigns();
    target_ = AddNegativesDerivation::target(state_, campaigns);
    loadChildrenOf(target_.effectiveCampaignId);
    {
        // A new key sets the reader loading at once, without telling us back in this pass.
        const QSignalBlocker quiet(reader_);
        reader_->follow(target_.existingKey, target_.toRead);
    }
    // Read after follow, so that a change of key counts in this same pass.
    const ExistingNegatives& existing = reader_->existing();
    // The existing negatives are compared too, as unchanged text must be parsed again once the
    // reader holds a different set.
    if (!hasParse_ || parsedText_ != state_.text || parsedMatch_ != state_.defaultMatch ||
        !(parsedExisting_ == existing)) {
        parsed_ = AddNegativesDerivation::parse(state_.text, state_.defaultMatch, existing);
        parsedText_ = state_.text;
        parsedMatch_ = state_.defaultMatch;
        parsedExisting_ = existing;
        hasParse_ = true;
    }
    const std::optional<std::string> account = session() ? accountCurrency(*session()) : std::nullopt;
    derived_ = AddNegativesDerivation::derive(state_, campaigns, account, target_, existing, parsed_,
                                              childrenFailed(target_.effectiveCampaignId));
    output_ = {derived_.plan, derived_.formHint, derived_.createTitle, derived_.knownCurrency};
}

}  // namespace zentor
