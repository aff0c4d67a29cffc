#pragma once

#include "ZentorCore/drill/DrillColumn.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/OrderedDrillRows.h"
#include "ZentorCore/rank/DailyShareIndex.h"

#include <optional>
#include <string>
#include <vector>

namespace zentor {

// What every column cell of one drill table reads beside its row: the screen's spend, the rank
// and share headers and help, and whether RevenueCat numbers are still coming. Made anew
// whenever the rows or the rank facts change.
struct DrillColumnContext {
    double totalSpend = 0;
    double maxSpend = 0;  // 0 without rows
    // The spend text of the row with the largest spend: the widest the spend column shows, so
    // the room it leaves sets one scale for every row's calm capsule. Empty without rows.
    std::string maxSpendText;
    std::string rankHeader = "Rank (last wk)";
    std::string shareHeader = "Share (last wk)";
    // Ends with a space, so that a sentence can follow it.
    std::string rankTip = "Covers the last full week, not the selected dates. ";
    bool thisWeek = false;
    bool loadingMoney = false;
    std::optional<std::string> dailyNewestDay;

    // `rankPeriod` may be empty; `loadingMoney` is the model's revenue loading for the table.
    static DrillColumnContext make(const std::vector<DrillRow>& rows, RankSource source,
                                   const std::optional<std::string>& dailyNewestDay, const std::string& rankPeriod,
                                   bool loadingMoney);
    static DrillColumnContext make(const OrderedDrillRows& rows, RankSource source,
                                   const std::optional<std::string>& dailyNewestDay, const std::string& rankPeriod,
                                   bool loadingMoney);

    // This week's row whose daily series ends before the newest day of the daily numbers.
    bool staleDaily(const DrillRow& row) const;

    // The header line of copied rows: "Name", then each shown column's title, the rank and
    // share columns with the week they cover.
    std::vector<std::string> copyHeaders(const std::vector<DrillColumn>& shown) const;

    friend bool operator==(const DrillColumnContext&, const DrillColumnContext&) = default;
};

}  // namespace zentor
