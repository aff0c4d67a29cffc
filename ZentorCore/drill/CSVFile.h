#pragma once

#include "ZentorCore/drill/CSV.h"
#include "ZentorCore/drill/DrillRow.h"
#include "ZentorCore/drill/TableKind.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The CSV file of a drill table: the rows it shows, in its order, under a column set that
// depends on the table kind only (22 columns for the campaign list, 20 for ad groups, 24 or 25
// for keywords without or with the ad group). Names, statuses, countries, match types, shares
// and currencies are text cells, so one that a spreadsheet would run as a formula is defused;
// amounts, counts and ratios are number cells and stay as they are.
struct CSVFile {
    std::string data;  // the whole file

    static std::vector<std::string> header(TableKind kind);
    // One row's cells in header order. `mask` names the rows while Hide Names is on (none
    // shows the names); `localeId` names the countries.
    static std::vector<CSV::Cell> cells(const DrillRow& row, TableKind kind, const DrillRowMask* mask,
                                        std::string_view localeId);
    static CSVFile build(const std::vector<DrillRow>& rows, TableKind kind, const DrillRowMask* mask,
                         std::string_view localeId);

    // Replaces the file at `path` atomically, with the mode any program gives a new document:
    // 0666 less the user's umask.
    // Throws FileError with a sentence naming the file; a file already there stays untouched.
    void write(const std::filesystem::path& path) const;
};

}  // namespace zentor
