#include "Zentor/creation/model/ExistingNegativesReader.h"

#include "Zentor/foundation/MainThreadHop.h"
#include "ZentorCore/api/AdsAPIClient.h"

#include <exception>
#include <utility>

namespace zentor {

ExistingNegativesReader::ExistingNegativesReader(QThreadPool* pool, Fetch fetch, QObject* parent)
    : QObject(parent), pool_(pool), fetch_(std::move(fetch)) {}

ExistingNegativesReader::~ExistingNegativesReader() { stop_.request_stop(); }

ExistingNegativesReader::Fetch ExistingNegativesReader::fromClient(const AdsAPIClient& client) {
    return [client](const NegativesScope& scope, std::stop_token stop) {
        const auto negatives = scope.adGroupId
                                   ? client.adGroupNegativeKeywords(scope.campaignId, *scope.adGroupId, stop)
                                   : client.campaignNegativeKeywords(scope.campaignId, stop);
        std::vector<ExistingKeywordRef> refs;
        refs.reserve(negatives.size());
        for (const auto& negative : negatives) refs.push_back({negative.text, negative.matchType});
        return refs;
    };
}

void ExistingNegativesReader::follow(const std::string& key, const std::optional<NegativesScope>& scope) {
    if (following_ && key == key_) return;
    following_ = true;
    key_ = key;
    scope_ = scope;
    start();
}

void ExistingNegativesReader::retry() {
    if (following_) start();
}

void ExistingNegativesReader::start() {
    stop_.request_stop();
    stop_ = std::stop_source();
    const std::uint64_t generation = ++generation_;
    set(ExistingNegatives::loading());
    if (!scope_ || !pool_ || !fetch_) return;

    // What the read gives: the list, or nothing when it failed.
    using Answer = std::optional<std::vector<ExistingKeywordRef>>;
    runThenApplyOnMainThread(
        pool_, this,
        [fetch = fetch_, scope = *scope_, stop = stop_.get_token()]() -> Answer {
            try {
                return fetch(scope, stop);
            } catch (...) {
                return std::nullopt;
            }
        },
        [this, generation](Answer answer) {
            if (generation != generation_) return;
            set(answer ? ExistingNegatives::loaded(std::move(*answer)) : ExistingNegatives::failed());
        },
        stop_.get_token());
}

void ExistingNegativesReader::set(ExistingNegatives existing) {
    if (existing == existing_) return;
    existing_ = std::move(existing);
    emit existingChanged();
}

}  // namespace zentor
