#pragma once

#include "ZentorCore/drill/ClassicTotalsLayout.h"

namespace zentor::test {

// Totals of 20 USD spent on 100 impressions, 10 taps and 4 installs: money and funnel tiles.
inline TotalsViewInput totalsWithFunnel() {
    TotalsViewInput input;
    input.totals.metrics.spend = *Decimal::parse("20");
    input.totals.metrics.currency = "USD";
    input.totals.metrics.impressions = 100;
    input.totals.metrics.taps = 10;
    input.totals.metrics.installs = 4;
    return input;
}

}  // namespace zentor::test
