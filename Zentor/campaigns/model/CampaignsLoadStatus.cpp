/*
 * Holds the state of a load as separate fields with a signal for each. Every setter passes its
 * value to assignIfChanged and emits only if that reports a difference, so a load may reset all
 * fields without checking them first, and setting the same value twice reaches no observer.
 */
#include "Zentor/campaigns/model/CampaignsLoadStatus.h"

#include "Zentor/foundation/AssignIfChanged.h"

#include <utility>

namespace zentor {

void CampaignsLoadStatus::setLoading(bool on) {
    if (assignIfChanged(loading_, on)) emit loadingChanged();
}

void CampaignsLoadStatus::setLoadingAll(bool on) {
    if (assignIfChanged(loadingAll_, on)) emit loadingAllChanged();
}

void CampaignsLoadStatus::setProgress(std::optional<CheckProgress> progress) {
    if (assignIfChanged(progress_, std::move(progress))) emit progressChanged();
}

void CampaignsLoadStatus::setDetailText(std::optional<std::string> text) {
    if (assignIfChanged(detailText_, std::move(text))) emit detailTextChanged();
}

void CampaignsLoadStatus::setError(std::optional<std::string> error) {
    if (assignIfChanged(error_, std::move(error))) emit errorChanged();
}

void CampaignsLoadStatus::setFailedIds(std::set<std::int64_t> ids) {
    if (assignIfChanged(failedIds_, std::move(ids))) emit failedIdsChanged();
}

}  // namespace zentor
