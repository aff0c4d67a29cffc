#pragma once

#include "ZentorCore/bids/BidChange.h"
#include "ZentorCore/bids/BidVerdict.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zentor::BidVerification {

// One verdict per changed keyword: `fresh` holds the own bids Apple reports now, `seen` every
// keyword id the read-back returned, `messages` Apple's message per keyword. A later change
// of the same keyword replaces the earlier one's verdict; ids without a change are ignored.
std::map<std::int64_t, BidVerdict> verdicts(const std::vector<BidChange>& changes,
                                            const std::map<std::int64_t, Money>& fresh,
                                            const std::set<std::int64_t>& seen,
                                            const std::map<std::int64_t, std::string>& messages);

// The verdicts as the bid history records them.
std::map<std::int64_t, EntryVerification> entryVerifications(const std::map<std::int64_t, BidVerdict>& verdicts);

}  // namespace zentor::BidVerification
