#pragma once

#include "ZentorCore/bids/BidChange.h"
#include "ZentorCore/bids/BidChangeResult.h"
#include "ZentorCore/bids/BidUpdating.h"
#include "ZentorCore/bids/CurrencyTotal.h"

#include <stop_token>
#include <vector>

namespace zentor::BidApplier {

// Sends the changes (through a dry-run updater in test mode, never touching `updater`) and
// returns one result per change, in order. A keyword Apple's answer leaves out is reported
// as not changed with an unknown outcome. Throws only when the updater fails as a whole.
std::vector<BidChangeResult> apply(const std::vector<BidChange>& changes, BidUpdating& updater, bool dryRun,
                                   std::stop_token stop = {});

// One total per currency of the new bids, in order of first appearance.
std::vector<CurrencyTotal> totals(const std::vector<BidChange>& changes);

}  // namespace zentor::BidApplier
