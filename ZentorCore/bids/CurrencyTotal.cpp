#include "ZentorCore/bids/CurrencyTotal.h"

namespace zentor {

std::string CurrencyTotal::text() const {
    return currency + " " + oldTotal.toFixed(2) + " → " + newTotal.toFixed(2) + " (+" + increase().toFixed(2) + ")";
}

}  // namespace zentor
