#include "ZentorCore/bids/BidCap.h"

#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor {

std::optional<std::string> BidCap::label(const std::string& currency) const {
    switch (kind) {
        case Kind::ceiling: return "Capped at " + formatMoney(value, currency);
        case Kind::perRun: return "Capped +" + RaiseExplain::number(value) + "%";
        case Kind::none: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace zentor
