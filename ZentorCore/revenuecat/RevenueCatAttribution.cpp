#include "ZentorCore/revenuecat/RevenueCatAttribution.h"

namespace zentor {

bool RevenueCatAttribution::hasAppleAdsData() const {
    if (!byCampaign.empty() || !byAdGroup.empty() || !byKeyword.empty()) return true;
    if (!unattributed) return false;
    const auto& u = *unattributed;
    return u.trials.value_or(0) != 0 || u.purchases.value_or(0) != 0 || (u.revenue && !u.revenue->isZero()) ||
           (u.proceeds && !u.proceeds->isZero());
}

}  // namespace zentor
