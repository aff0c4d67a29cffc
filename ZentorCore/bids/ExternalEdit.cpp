#include "ZentorCore/bids/ExternalEdit.h"

#include "ZentorCore/drill/AppleTime.h"

#include <chrono>

namespace zentor::ExternalEdit {

std::optional<TimePoint> date(const std::optional<std::string>& modifiedAt, const std::optional<std::string>& createdAt,
                              const std::optional<BidHistoryEntry>& lastOwn, TimePoint now,
                              const std::optional<std::string>& createdStamp) {
    using namespace std::chrono;
    const auto modified = AppleTime::parse(modifiedAt);
    if (!modified) return std::nullopt;
    if (now - *modified > seconds(7'776'000)) return std::nullopt;
    if (const auto created = AppleTime::parse(createdAt)) {
        const auto apart = *modified > *created ? *modified - *created : *created - *modified;
        if (apart <= seconds(60)) return std::nullopt;
    }
    // A change Apple refused or did not confirm is not the app's own last change.
    if (!lastOwn || !lastOwn->countsAsApplied()) {
        if (createdStamp) return *createdStamp < *modifiedAt ? modified : std::nullopt;
        return modified;
    }
    if (!lastOwn->isTest && lastOwn->appleStamp) {
        return *lastOwn->appleStamp < *modifiedAt ? modified : std::nullopt;
    }
    return *modified - lastOwn->changedAt > seconds(86'400) ? modified : std::nullopt;
}

}  // namespace zentor::ExternalEdit
