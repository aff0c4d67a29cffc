#include "Zentor/campaigns/table/DrillColumnContext.h"

#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"

#include <algorithm>
#include <cmath>

namespace zentor {

namespace {

template <typename Rows>
DrillColumnContext contextOf(const Rows& rows, RankSource source, const std::optional<std::string>& dailyNewestDay,
                             const std::string& rankPeriod, bool loadingMoney) {
    DrillColumnContext context;
    // Summed in whole 2^-64ths, where addition does not depend on the order, so that the same
    // rows in another order give the same context and the cells made for them still hold. That
    // holds every spend of a cent or more exactly. A spend past 2^40 (none is) would take the
    // plain sum; below it, 2^23 rows fit in 128 bits.
    constexpr int fractionBits = 64;
    constexpr double largest = 0x1p40;
    __int128 fixed = 0;
    double plain = 0;
    bool exact = true;
    const DrillRow* largestSpender = nullptr;
    for (const DrillRow& row : rows) {
        const double spend = row.spendValue();
        plain += spend;
        if (!(std::abs(spend) < largest))
            exact = false;
        else
            fixed += static_cast<__int128>(std::ldexp(spend, fractionBits));
        if (!largestSpender || spend > context.maxSpend) largestSpender = &row;
        context.maxSpend = std::max(context.maxSpend, spend);
    }
    context.totalSpend = exact ? std::ldexp(static_cast<double>(fixed), -fractionBits) : plain;
    if (largestSpender)
        context.maxSpendText = formatMoney(largestSpender->metrics.spend, largestSpender->metrics.currency);
    context.thisWeek = source == RankSource::thisWeek;
    if (context.thisWeek) {
        context.rankHeader = DailyShare::headerLabel("Rank", dailyNewestDay);
        context.shareHeader = DailyShare::headerLabel("Share", dailyNewestDay);
    }
    if (!rankPeriod.empty())
        context.rankTip = "Covers the last full week (" + rankPeriod + "), not the selected dates. ";
    context.loadingMoney = loadingMoney;
    context.dailyNewestDay = dailyNewestDay;
    return context;
}

}  // namespace

DrillColumnContext DrillColumnContext::make(const std::vector<DrillRow>& rows, RankSource source,
                                            const std::optional<std::string>& dailyNewestDay,
                                            const std::string& rankPeriod, bool loadingMoney) {
    return contextOf(rows, source, dailyNewestDay, rankPeriod, loadingMoney);
}

DrillColumnContext DrillColumnContext::make(const OrderedDrillRows& rows, RankSource source,
                                            const std::optional<std::string>& dailyNewestDay,
                                            const std::string& rankPeriod, bool loadingMoney) {
    return contextOf(rows, source, dailyNewestDay, rankPeriod, loadingMoney);
}

bool DrillColumnContext::staleDaily(const DrillRow& row) const {
    return thisWeek && row.daily && DailyShare::isOlder(*row.daily, dailyNewestDay);
}

std::vector<std::string> DrillColumnContext::copyHeaders(const std::vector<DrillColumn>& shown) const {
    std::vector<std::string> headers{"Name"};
    for (DrillColumn column : shown) {
        if (column == DrillColumn::rank)
            headers.push_back(rankHeader);
        else if (column == DrillColumn::share)
            headers.push_back(shareHeader);
        else
            headers.push_back(DrillColumns::title(column));
    }
    return headers;
}

}  // namespace zentor
