/*
 * Turns drill rows into a CSV document and writes it to disk. build() makes the header and one
 * line of cells per row for the same table kind, and CSV::encode joins them into the data that
 * write() saves. The header and the cells are two separate lists matched only by position, so a
 * column added, moved or made conditional in one must change the same way in the other. Unknown
 * values become empty cells, which keeps the later columns in place.
 */
#include "ZentorCore/drill/CSVFile.h"

#include "ZentorCore/drill/CountryFormat.h"
#include "ZentorCore/drill/StatusLabel.h"
#include "ZentorCore/platform/AtomicFile.h"

namespace zentor {

namespace {

// An amount as the API wrote it; text that is not a plain decimal counts as zero.
Decimal amount(const Money& money) { return Decimal::parse(money.amount).value_or(Decimal()); }

// A missing amount is an empty cell, not 0.00, so that unknown and zero stay distinct.
CSV::Cell money(const std::optional<Decimal>& value) { return value ? CSV::number(*value, 2) : CSV::Cell(""); }

// Flagged as a number so that encoding leaves it as it is; a missing count is an empty text cell.
CSV::Cell count(std::optional<std::int64_t> value) {
    return value ? CSV::Cell(std::to_string(*value), true) : CSV::Cell("");
}

CSV::Cell ratio(std::optional<double> value) { return value ? CSV::number(*value, 4) : CSV::Cell(""); }

// Shared by header() and cells(), so both include or leave out the column together.
bool hasDailyBudget(TableKind kind) { return DrillColumns::applies(DrillColumn::dailyBudget, kind.screenKind(), true); }

bool hasCountries(TableKind kind) { return DrillColumns::applies(DrillColumn::countries, kind.screenKind(), true); }

// Campaigns and ad groups are masked by their id and name, keywords by name alone. Without a mask
// the real name is used.
std::string shownName(const DrillRow& row, const DrillRowMask* mask) {
    if (!mask) return row.name;
    switch (row.level) {
        case DrillRow::Level::campaign: return mask->campaign(row.entityId, row.name);
        case DrillRow::Level::adGroup: return mask->adGroup(row.entityId, row.name);
        case DrillRow::Level::keyword: return mask->keyword(row.name);
    }
    return row.name;
}

// The spend's currency, else the bid's, else the daily budget's.
std::string currencyOf(const DrillRow& row) {
    if (row.metrics.currency && !row.metrics.currency->empty()) return *row.metrics.currency;
    if (row.bid && !row.bid->currency.empty()) return row.bid->currency;
    if (row.dailyBudget && !row.dailyBudget->currency.empty()) return row.dailyBudget->currency;
    return "";
}

}  // namespace

// Name, status, seven traffic columns and eleven return columns make the 20 every kind has. Budget
// and countries, the four keyword columns and the ad group come on top where the kind calls for
// them.
std::vector<std::string> CSVFile::header(TableKind kind) {
    std::vector<std::string> names{"Name"};
    if (kind.isKeywords() && kind.showAdGroup()) names.emplace_back("Ad group");
    names.emplace_back("Status");
    if (hasDailyBudget(kind)) names.emplace_back("Daily budget");
    if (hasCountries(kind)) names.emplace_back("Countries");
    for (const char* name : {"Spend", "Impressions", "Taps", "TTR (%)", "Installs", "Avg CPT", "CPI"}) {
        names.emplace_back(name);
    }
    if (kind.isKeywords()) {
        for (const char* name : {"Match type", "Bid", "Rank", "Share"}) names.emplace_back(name);
    }
    for (const char* name : {"Trials", "Purchases", "Revenue", "Profit", "ROAS", "Proceeds", "Apple & tax",
                             "Net profit", "Net ROAS", "Currency", "Revenue currency"}) {
        names.emplace_back(name);
    }
    return names;
}

// Follows header() column by column, under the same conditions in the same order.
std::vector<CSV::Cell> CSVFile::cells(const DrillRow& row, TableKind kind, const DrillRowMask* mask,
                                      std::string_view localeId) {
    const DrillMetrics& metrics = row.metrics;
    std::vector<CSV::Cell> cells;
    cells.emplace_back(shownName(row, mask));
    if (kind.isKeywords() && kind.showAdGroup()) {
        // The ad group's name goes through the mask as well, or Hide Names would leak it in
        // keyword tables.
        cells.emplace_back(mask ? mask->adGroup(row.adGroupId, row.adGroupName) : row.adGroupName);
    }
    cells.emplace_back(statusWords(row.status));
    if (hasDailyBudget(kind)) {
        // No budget gives an empty cell, while a budget whose text cannot be parsed gives 0.00.
        cells.push_back(row.dailyBudget ? CSV::number(amount(*row.dailyBudget), 2) : CSV::Cell(""));
    }
    if (hasCountries(kind)) cells.emplace_back(CountryFormat::names(row.countries, localeId));
    cells.push_back(CSV::number(metrics.spend, 2));
    cells.push_back(count(metrics.impressions));
    cells.push_back(count(metrics.taps));
    const std::optional<double> ttr = metrics.ttr();
    // Scaled to match the "TTR (%)" heading: a rate of 0.0325 is written as 3.2500. The ROAS
    // columns stay plain ratios.
    cells.push_back(ratio(ttr ? std::optional<double>(*ttr * 100) : std::nullopt));
    cells.push_back(count(metrics.installs));
    cells.push_back(money(metrics.avgCPT()));
    cells.push_back(money(metrics.cpi()));
    if (kind.isKeywords()) {
        cells.emplace_back(row.matchType);
        cells.push_back(row.bid ? CSV::number(amount(*row.bid), 2) : CSV::Cell(""));
        cells.push_back(count(row.rank));
        // The table's no-data mark is no share.
        cells.emplace_back(row.share == "\u2013" ? std::string() : row.share);
    }
    const std::optional<AttributedMetrics>& attributed = row.attributed;
    const ReturnMetrics returns = row.returnMetrics();
    // A row without attribution leaves trials, purchases and the revenue currency empty.
    cells.push_back(count(attributed ? attributed->trials : std::nullopt));
    cells.push_back(count(attributed ? attributed->purchases : std::nullopt));
    cells.push_back(money(returns.revenue));
    cells.push_back(money(returns.profit()));
    cells.push_back(ratio(returns.roas()));
    cells.push_back(money(returns.proceeds));
    cells.push_back(money(returns.appleCut()));
    cells.push_back(money(returns.netProfit()));
    cells.push_back(ratio(returns.netRoas()));
    // Spend and revenue may differ in currency, so each has its own column and the amounts
    // themselves carry no currency sign.
    cells.emplace_back(currencyOf(row));
    cells.emplace_back(attributed && attributed->currency ? *attributed->currency : std::string());
    return cells;
}

CSVFile CSVFile::build(const std::vector<DrillRow>& rows, TableKind kind, const DrillRowMask* mask,
                       std::string_view localeId) {
    std::vector<std::vector<CSV::Cell>> lines;
    lines.reserve(rows.size());
    for (const DrillRow& row : rows) lines.push_back(cells(row, kind, mask, localeId));
    return CSVFile{CSV::encode(header(kind), lines)};
}

void CSVFile::write(const std::filesystem::path& path) const {
    AtomicWriteOptions options;
    // A request only: the user's umask still takes its bits away, so 0666 under umask 022 gives
    // 0644.
    options.mode = 0666;
    // The folder was chosen in the save dialog; a missing one is an error, not a folder to make.
    options.createParents = false;
    writeFileAtomically(path, data, options);
}

}  // namespace zentor
