/*
 * Answers creation calls with made-up successes after checking their input. Each call first looks
 * for a stop, then checks the input, and only then draws ids from the shared counter, so a stopped
 * or refused call uses none up. No account currency or campaign budget is known here, so
 * comparisons with those are not made.
 */
#include "ZentorCore/creation/DryRunCampaignCreator.h"

#include "ZentorCore/creation/CreationValidator.h"

namespace zentor {

namespace {

void throwIfStopped(const std::stop_token& stop) {
    if (stop.stop_requested()) throw CancelledError();
}

CreateItemResult createdItem(std::string text, KeywordMatchType matchType, std::int64_t id) {
    CreateItemResult result;
    result.text = std::move(text);
    result.matchType = matchType;
    result.createdId = id;
    result.success = true;
    return result;
}

}  // namespace

std::int64_t DryRunCampaignCreator::takeId() {
    // The lock keeps two threads from taking the same id. The old value is returned: the first
    // call gives -1 and leaves -2.
    std::lock_guard guard(lock_);
    return next_--;
}

CreatedEntity DryRunCampaignCreator::createCampaign(const CampaignDraft& draft, std::stop_token stop) {
    throwIfStopped(stop);
    throwIfInvalid(CreationValidator::campaign(draft, std::nullopt));
    return CreatedEntity{takeId(), draft.name, rawValue(draft.status), {}};
}

CreatedEntity DryRunCampaignCreator::createAdGroup(const AdGroupDraft& draft, std::stop_token stop) {
    throwIfStopped(stop);
    // The ad group must name its campaign here. A made-up id such as -1 from createCampaign
    // passes, since only zero is refused.
    throwIfInvalid(CreationValidator::adGroup(draft, std::nullopt, std::nullopt, true));
    return CreatedEntity{takeId(), draft.name, rawValue(draft.status), {}};
}

std::vector<CreateItemResult> DryRunCampaignCreator::addKeywords(std::int64_t,
                                                                 const std::vector<KeywordDraft>& keywords,
                                                                 std::stop_token stop) {
    throwIfStopped(stop);
    // The whole list is checked before the first id is taken, so one bad keyword refuses all of
    // them.
    throwIfInvalid(CreationValidator::keywordItemProblems(keywords));
    std::vector<CreateItemResult> results;
    results.reserve(keywords.size());
    for (const auto& keyword : keywords) results.push_back(createdItem(keyword.text, keyword.matchType, takeId()));
    return results;
}

std::vector<CreateItemResult> DryRunCampaignCreator::addNegativeKeywords(
    const NegativeKeywordScope&, const std::vector<NegativeKeywordDraft>& keywords, std::stop_token stop) {
    throwIfStopped(stop);
    throwIfInvalid(CreationValidator::negativeItemProblems(keywords));
    std::vector<CreateItemResult> results;
    results.reserve(keywords.size());
    for (const auto& keyword : keywords) results.push_back(createdItem(keyword.text, keyword.matchType, takeId()));
    return results;
}

std::shared_ptr<CampaignCreating> CampaignCreation::creator(std::shared_ptr<CampaignCreating> live, bool dryRun) {
    if (!dryRun) return live;
    // The new creator is given no link to `live`, so calls made on it cannot reach the live one.
    return std::make_shared<DryRunCampaignCreator>();
}

}  // namespace zentor
