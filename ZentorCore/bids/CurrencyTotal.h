#pragma once

#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <string>

namespace zentor {

// The old and new bids of the changes in one currency, summed.
struct CurrencyTotal {
    std::string currency;
    std::int64_t count = 0;
    Decimal oldTotal;
    Decimal newTotal;

    Decimal increase() const { return newTotal - oldTotal; }
    // "USD 12.50 → 15.00 (+2.50)".
    std::string text() const;

    friend bool operator==(const CurrencyTotal&, const CurrencyTotal&) = default;
};

}  // namespace zentor
