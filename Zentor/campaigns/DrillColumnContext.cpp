/*
 * Walks the rows once for the spend figures that the cells of a drill table share, and settles the
 * header texts that depend on the rank source. make fills the context in one go; staleDaily and
 * copyHeaders only read what it stored.
 */
#include "Zentor/campaigns/DrillColumnContext.h"

#include <algorithm>

namespace zentor {

DrillColumnContext DrillColumnContext::make(const std::vector<DrillRow>& rows, RankSource source,
                                            const std::optional<std::string>& dailyNewestDay,
                                            const std::string& rankPeriod, bool loadingMoney) {
    DrillColumnContext context;
    for (const DrillRow& row : rows) {
        const double spend = row.spendValue();
        context.totalSpend += spend;
        context.maxSpend = std::max(context.maxSpend, spend);
    }
    context.thisWeek = source == RankSource::thisWeek;
    // For other sources the headers keep the texts the context starts with, since only this week's
    // figures are tied to a newest day.
    if (context.thisWeek) {
        context.rankHeader = DailyShare::headerLabel("Rank", dailyNewestDay);
        context.shareHeader = DailyShare::headerLabel("Share", dailyNewestDay);
    }
    if (!rankPeriod.empty()) context.rankTip = "Covers the last full week (" + rankPeriod + "), not the selected dates. ";
    context.loadingMoney = loadingMoney;
    context.dailyNewestDay = dailyNewestDay;
    return context;
}

bool DrillColumnContext::staleDaily(const DrillRow& row) const {
    // A row without daily figures is not stale; that test has to come before the dereference.
    return thisWeek && row.daily && DailyShare::isOlder(*row.daily, dailyNewestDay);
}

std::vector<std::string> DrillColumnContext::copyHeaders(const std::vector<DrillColumn>& shown) const {
    // The name column is not a DrillColumn, so it is added by hand: three shown columns give four
    // headers.
    std::vector<std::string> headers{"Name"};
    for (DrillColumn column : shown) {
        if (column == DrillColumn::rank) headers.push_back(rankHeader);
        else if (column == DrillColumn::share) headers.push_back(shareHeader);
        else headers.push_back(DrillColumns::title(column));
    }
    return headers;
}

}  // namespace zentor
