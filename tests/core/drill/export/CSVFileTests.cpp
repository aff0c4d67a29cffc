/*
 * Checks the CSV export of drill rows, from single cells to the file on disk. Two sample rows, a
 * campaign and a keyword, are varied by each test and passed to CSVFile::cells, which gives
 * unescaped values, or to CSVFile::build, which adds the header, quoting and line ends. The table
 * kind alone fixes the columns, so a value that is missing or cannot be computed must leave an
 * empty cell instead of shifting the rest. The last tests write real files in a temporary folder
 * and check replacement, failure and file mode.
 */
#include "ZentorCore/drill/CSVFile.h"
#include "ZentorCore/platform/AtomicFile.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zentor {
namespace {

// The UTF-8 byte order mark, which lets spreadsheet programs recognize the encoding. It takes
// three bytes, so the header text starts at offset 3.
const std::string bom = "\xEF\xBB\xBF";

// The parse result is dereferenced unchecked, so pass only text that is a valid decimal.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Takes the raw values, before quoting: a comma in a name shows up here without quotes around it.
std::vector<std::string> texts(const std::vector<CSV::Cell>& cells) {
    std::vector<std::string> values;
    for (const CSV::Cell& cell : cells) values.push_back(cell.value);
    return values;
}

// The cell under a header name.
std::string cellAt(const std::vector<CSV::Cell>& cells, TableKind kind, const std::string& name) {
    // The position in the header is used as the position in the row, so both must come from the
    // same table kind. With a row shorter than its header, at() throws.
    const std::vector<std::string> header = CSVFile::header(kind);
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) return cells.at(i).value;
    }
    // The failure is recorded here because the empty string returned next would satisfy a test
    // that expects an empty cell.
    ADD_FAILURE() << "no column " << name;
    return {};
}

// The figures give easy results: 30 taps of 1000 impressions is 3%, 100 spent on 8 installs is
// 12.50 each, and 150 revenue less 105 proceeds leaves 45 for Apple and tax.
DrillRow campaignRow() {
    DrillRow row;
    row.level = DrillRow::Level::campaign;
    row.id = "c11";
    row.entityId = 11;
    row.name = "Brand US";
    row.status = "ENABLED";
    row.dailyBudget = Money("50", "USD");
    row.countries = {"US", "DE"};
    row.metrics.spend = dec("100");
    row.metrics.currency = "USD";
    row.metrics.impressions = 1000;
    row.metrics.taps = 30;
    row.metrics.installs = 8;
    row.attributed = AttributedMetrics{3, 2, dec("150"), dec("105"), "USD"};
    return row;
}

// No metrics currency and no attributed figures are set, so the currency has to come from the bid
// and the revenue columns stay empty.
DrillRow keywordRow() {
    DrillRow row;
    row.level = DrillRow::Level::keyword;
    row.id = "k7";
    row.entityId = 7;
    row.name = "photo editor";
    row.status = "ACTIVE";
    row.matchType = "Exact";
    row.bid = Money("1.5", "EUR");
    row.rank = 3;
    row.share = "10\u201320%";
    row.adGroupId = 21;
    row.adGroupName = "Search, main";
    row.metrics.spend = dec("12.345");
    row.metrics.impressions = 3;
    row.metrics.taps = 1;
    row.metrics.installs = 0;
    return row;
}

TEST(CSVFileTest, ColumnSetDependsOnTheTableKindOnly) {
    struct Case {
        TableKind kind;
        std::size_t count;
        std::vector<std::string> start;
    };
    // Ad groups have the 20 common columns. Campaigns add the daily budget and countries, keywords
    // add match type, bid, rank and share, and a keyword table of a whole campaign adds the ad
    // group.
    const std::vector<Case> cases = {
        {TableKind::campaigns(), 22, {"Name", "Status", "Daily budget", "Countries", "Spend"}},
        {TableKind::adGroups(), 20, {"Name", "Status", "Spend", "Impressions"}},
        {TableKind::keywords(false), 24, {"Name", "Status", "Spend"}},
        {TableKind::keywords(true), 25, {"Name", "Ad group", "Status", "Spend"}},
    };
    const std::vector<std::string> tail{"Trials",   "Purchases", "Revenue",         "Profit",
                                        "ROAS",     "Proceeds",  "Apple & tax",     "Net profit",
                                        "Net ROAS", "Currency",  "Revenue currency"};
    for (const Case& c : cases) {
        const std::vector<std::string> header = CSVFile::header(c.kind);
        // This has to stop the test on a mismatch, since the checks below step back 11 places from
        // the end of the header.
        ASSERT_EQ(header.size(), c.count) << c.kind.pluralNoun();
        EXPECT_TRUE(std::equal(c.start.begin(), c.start.end(), header.begin())) << c.kind.pluralNoun();
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), header.end() - 11)) << c.kind.pluralNoun();
        const bool keywords = c.kind.isKeywords();
        const auto match = std::find(header.begin(), header.end(), "Match type");
        EXPECT_EQ(match != header.end(), keywords);
        if (keywords) {
            EXPECT_EQ(std::vector<std::string>(match - 1, match + 4),
                      (std::vector<std::string>{"CPI", "Match type", "Bid", "Rank", "Share"}));
        }
        // Each row has a cell per column.
        EXPECT_EQ(CSVFile::cells(keywords ? keywordRow() : campaignRow(), c.kind, nullptr, "en_US").size(), c.count);
    }
}

TEST(CSVFileTest, CampaignRowIsWrittenToTheByte) {
    const CSVFile file = CSVFile::build({campaignRow()}, TableKind::campaigns(), nullptr, "en_US");
    // Countries are written as names in the given locale, in alphabetical order and joined by
    // semicolons, so the cell needs no quotes. Net profit is 105 - 100 = 5 and net ROAS 105 / 100
    // = 1.05. The last row also ends in CRLF.
    EXPECT_EQ(file.data, bom +
                             "Name,Status,Daily budget,Countries,Spend,Impressions,Taps,TTR (%),Installs,Avg CPT,CPI,"
                             "Trials,Purchases,Revenue,Profit,ROAS,Proceeds,Apple & tax,Net profit,Net ROAS,Currency,"
                             "Revenue currency\r\n"
                             "Brand US,Enabled,50.00,Germany; United States,100.00,1000,30,3.0000,8,3.33,12.50,"
                             "3,2,150.00,50.00,1.5000,105.00,45.00,5.00,1.0500,USD,USD\r\n");
}

TEST(CSVFileTest, KeywordRowWithAdGroup) {
    const TableKind kind = TableKind::keywords(true);
    const std::vector<CSV::Cell> cells = CSVFile::cells(keywordRow(), kind, nullptr, "en_US");
    // Spend of 12.345 rounds up to 12.35, where rounding half to even would give 12.34. One tap
    // makes the average CPT the same amount, while zero installs leave CPI empty because there is
    // nothing to divide by.
    EXPECT_EQ(texts(cells), (std::vector<std::string>{"photo editor",
                                                      "Search, main",
                                                      "Active",
                                                      "12.35",
                                                      "3",
                                                      "1",
                                                      "33.3333",
                                                      "0",
                                                      "12.35",
                                                      "",
                                                      "Exact",
                                                      "1.50",
                                                      "3",
                                                      "10\u201320%",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "EUR",
                                                      ""}));
    const CSVFile file = CSVFile::build({keywordRow()}, kind, nullptr, "en_US");
    // Only the written file has quotes around the ad group name; the cell above does not.
    EXPECT_NE(file.data.find("\r\nphoto editor,\"Search, main\",Active,"), std::string::npos);
}

TEST(CSVFileTest, MissingValuesAndZeroCountsGiveEmptyCells) {
    const TableKind kind = TableKind::keywords(false);
    DrillRow row = keywordRow();
    row.metrics = DrillMetrics();
    row.bid.reset();
    row.rank.reset();
    // A lone en dash stands for no share on the row, and it must become an empty cell, not text.
    row.share = "\u2013";
    row.attributed = AttributedMetrics{std::nullopt, 4, std::nullopt, std::nullopt, std::nullopt};
    const std::vector<CSV::Cell> cells = CSVFile::cells(row, kind, nullptr, "en_US");
    for (const char* name : {"TTR (%)", "Avg CPT", "CPI", "Bid", "Rank", "Share", "Trials", "Revenue", "Profit", "ROAS",
                             "Proceeds", "Apple & tax", "Net profit", "Net ROAS", "Currency", "Revenue currency"}) {
        EXPECT_EQ(cellAt(cells, kind, name), "") << name;
    }
    // Counts and spend of zero are real values and are written, unlike the ratios built on them.
    // Purchases keeps its 4 although the other attributed figures are missing.
    EXPECT_EQ(cellAt(cells, kind, "Spend"), "0.00");
    EXPECT_EQ(cellAt(cells, kind, "Impressions"), "0");
    EXPECT_EQ(cellAt(cells, kind, "Purchases"), "4");

    DrillRow campaign = campaignRow();
    campaign.dailyBudget = Money("lots", "USD");  // unreadable amounts count as zero
    campaign.countries.clear();
    const std::vector<CSV::Cell> campaignCells = CSVFile::cells(campaign, TableKind::campaigns(), nullptr, "en_US");
    EXPECT_EQ(cellAt(campaignCells, TableKind::campaigns(), "Daily budget"), "0.00");
    EXPECT_EQ(cellAt(campaignCells, TableKind::campaigns(), "Countries"), "");
    // No budget gives an empty cell, which keeps it apart from the 0.00 of an unreadable one.
    campaign.dailyBudget.reset();
    EXPECT_EQ(cellAt(CSVFile::cells(campaign, TableKind::campaigns(), nullptr, "en_US"), TableKind::campaigns(),
                     "Daily budget"),
              "");
}

TEST(CSVFileTest, CurrencyMismatchLeavesOnlyAppleAndTax) {
    DrillRow row = campaignRow();
    // Profit and ROAS set revenue against spend, so they need one currency. Apple & tax is 150 -
    // 105, both in the revenue currency, and survives the mismatch.
    row.attributed->currency = "eur";
    const TableKind kind = TableKind::campaigns();
    const std::vector<CSV::Cell> cells = CSVFile::cells(row, kind, nullptr, "en_US");
    for (const char* name : {"Profit", "ROAS", "Net profit", "Net ROAS"})
        EXPECT_EQ(cellAt(cells, kind, name), "") << name;
    EXPECT_EQ(cellAt(cells, kind, "Apple & tax"), "45.00");
    EXPECT_EQ(cellAt(cells, kind, "Revenue"), "150.00");
    EXPECT_EQ(cellAt(cells, kind, "Currency"), "USD");
    // The code is written as it came, in lower case, even though the comparison ignores case.
    EXPECT_EQ(cellAt(cells, kind, "Revenue currency"), "eur");

    row.attributed->currency = "usd";  // letter case does not matter
    EXPECT_EQ(cellAt(CSVFile::cells(row, kind, nullptr, "en_US"), kind, "Profit"), "50.00");
}

TEST(CSVFileTest, CurrencyFallsBackToTheBidThenTheBudget) {
    DrillRow row = campaignRow();
    row.metrics.currency.reset();
    // GBP differs from the budget's USD, so the result shows that the bid is asked first.
    row.bid = Money("1", "GBP");
    const TableKind kind = TableKind::campaigns();
    EXPECT_EQ(cellAt(CSVFile::cells(row, kind, nullptr, "en_US"), kind, "Currency"), "GBP");
    row.bid.reset();
    EXPECT_EQ(cellAt(CSVFile::cells(row, kind, nullptr, "en_US"), kind, "Currency"), "USD");
}

TEST(CSVFileTest, StatusWordsAreCapitalized) {
    // Underscores become spaces and each word gets one capital. The first pair names its type so
    // that the plain braces after it can take the same one.
    for (auto [status, text] : {std::pair{"PAUSED", "Paused"}, {"ON_HOLD", "On Hold"}, {"RUNNING", "Running"}}) {
        DrillRow row = campaignRow();
        row.status = status;
        EXPECT_EQ(
            cellAt(CSVFile::cells(row, TableKind::campaigns(), nullptr, "en_US"), TableKind::campaigns(), "Status"),
            text);
    }
}

TEST(CSVFileTest, HideNamesWritesThePlaceholders) {
    const DrillRowMask mask{
        [](std::int64_t id, const std::string&) { return "Campaign " + std::to_string(id); },
        [](std::int64_t id, const std::string&) { return "Ad group " + std::to_string(id); },
        [](const std::string& text) { return "Keyword " + std::to_string(text.size()); },
        {},
    };
    const TableKind keywords = TableKind::keywords(true);
    const std::vector<CSV::Cell> cells = CSVFile::cells(keywordRow(), keywords, &mask, "en_US");
    EXPECT_EQ(cellAt(cells, keywords, "Name"), "Keyword 12");
    EXPECT_EQ(cellAt(cells, keywords, "Ad group"), "Ad group 21");

    DrillRow adGroup = campaignRow();
    // The level of the row, not the table kind, picks the mask, so a campaign row has to be
    // changed to an ad group here.
    adGroup.level = DrillRow::Level::adGroup;
    adGroup.entityId = 21;
    EXPECT_EQ(CSVFile::cells(adGroup, TableKind::adGroups(), &mask, "en_US").front().value, "Ad group 21");
    EXPECT_EQ(CSVFile::cells(campaignRow(), TableKind::campaigns(), &mask, "en_US").front().value, "Campaign 11");
}

TEST(CSVFileTest, FormulaLookingTextIsDefusedAndNumbersAreNot) {
    // Names come from the Apple Ads account; a spreadsheet must not run them.
    DrillRow row = keywordRow();
    // Each text below starts with a character that can make a spreadsheet treat the cell as a
    // formula: equals, at, minus, plus, tab or carriage return.
    row.name = "=HYPERLINK(\"http://x\",\"y\")";
    row.adGroupName = "@group";
    row.status = "-ODD";
    row.matchType = "+Broad";
    row.share = "-5%";
    row.metrics.spend = dec("112.5");
    row.metrics.currency = "\tUSD";
    row.attributed = AttributedMetrics{std::nullopt, std::nullopt, dec("100"), dec("70"), "\rUSD"};
    const TableKind kind = TableKind::keywords(true);
    const std::string line = CSVFile::build({row}, kind, nullptr, "en_US").data;
    // The apostrophe goes in first and the quoting wraps it, so it sits inside the quotes. The tab
    // needs no quotes but the carriage return does. The two currencies differ by their first
    // character, which empties the profit and ROAS cells, while 100 - 70 still gives 30.00.
    const std::string expected =
        "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",'@group,'-odd,112.50,3,1,33.3333,0,112.50,,'+Broad,1.50,3,'-5%,"
        ",,100.00,,,70.00,30.00,,,'\tUSD,\"'\rUSD\"\r\n";
    // Keeps the unsigned subtraction in the next line from wrapping around when the output is too
    // short.
    ASSERT_GE(line.size(), expected.size());
    EXPECT_EQ(line.substr(line.size() - expected.size()), expected);

    // A loss stays a number: no apostrophe in front of the minus.
    DrillRow loss = campaignRow();
    loss.attributed->revenue = dec("87.5");
    // Cell 14 is Profit, 87.5 - 100 = -12.50. The whole cell is passed to CSV::field because the
    // bare text would not tell a number from a name such as "-ODD".
    EXPECT_EQ(CSV::field(CSVFile::cells(loss, TableKind::campaigns(), nullptr, "en_US").at(14)), "-12.50");
}

TEST(CSVFileTest, NamesWithCommasQuotesAndBreaksAreQuoted) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Plain name", "Plain name"},
        {"Brand, US", "\"Brand, US\""},
        {"The \"best\" one", "\"The \"\"best\"\" one\""},
        {"Two\nlines", "\"Two\nlines\""},
    };
    for (const auto& [name, written] : cases) {
        DrillRow row = campaignRow();
        row.name = name;
        const std::string data = CSVFile::build({row}, TableKind::adGroups(), nullptr, "en_US").data;
        // The first CRLF ends the header line, and a line break inside a name comes later, so it
        // cannot be mistaken for it. The row starts two bytes on.
        const std::size_t firstLineEnd = data.find("\r\n");
        // One character more than the name is compared, so the comma proves that the field ends
        // where it should.
        EXPECT_EQ(data.substr(firstLineEnd + 2, written.size() + 1), written + ",") << name;
    }
}

TEST(CSVFileTest, NoRowsGiveTheHeaderLineOnly) {
    const std::string data = CSVFile::build({}, TableKind::adGroups(), nullptr, "en_US").data;
    EXPECT_EQ(data.substr(0, 3), bom);
    // The first line end is also the last thing in the file, so no row or blank line follows the
    // header.
    EXPECT_EQ(data.find("\r\n"), data.size() - 2);
    EXPECT_EQ(data.substr(3, 12), "Name,Status,");
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty, so
// compare with text that is not empty.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CSVFileTest, WriteReplacesTheFileAndFailsWithASentence) {
    TempDir dir;
    const std::filesystem::path path = dir / "Vantiro.csv";
    CSVFile{"old"}.write(path);
    CSVFile{"new"}.write(path);
    EXPECT_EQ(readAll(path), "new");

    // A folder that is a file cannot take the file, even for a privileged user.
    const std::filesystem::path blocked = dir / "blocked";
    CSVFile{"x"}.write(blocked);
    // Caught by hand because the message is checked too: it has to name the file that could not be
    // written.
    try {
        CSVFile{"data"}.write(blocked / "out.csv");
        ADD_FAILURE() << "the write should fail";
    } catch (const FileError& error) {
        EXPECT_NE(error.description().find("out.csv"), std::string::npos) << error.description();
    }
    // The failed write must leave the file that stood in its way untouched.
    EXPECT_EQ(readAll(blocked), "x");
    // A missing folder is not made.
    EXPECT_THROW(CSVFile{"data"}.write(dir / "missing" / "out.csv"), FileError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// A saved document gets the mode every other program the user runs would give it: 0666 less
// the umask, so a user who keeps files private (077) gets a private export.
TEST(CSVFileTest, WriteFollowsTheUsersUmask) {
    struct Case {
        mode_t umask;
        unsigned mode;
    };
    for (const Case c : {Case{077, 0600}, Case{022, 0644}, Case{027, 0640}, Case{002, 0664}}) {
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.umask);
        TempDir dir;
        const std::filesystem::path path = dir / "Vantiro.csv";
        // The umask belongs to the whole process, so it is changed only around the two writes and
        // put back before any check can end the test. The folder is made earlier, under the normal
        // umask.
        const mode_t previous = ::umask(c.umask);
        CSVFile{"old"}.write(path);
        CSVFile{"new"}.write(path);  // a replaced file is a new file too
        ::umask(previous);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // Only the permission bits are compared, as st_mode also holds the file type. For 027 the
        // result is 0666 less the write bit of the group and all bits of others, 0640.
        EXPECT_EQ(info.st_mode & 0777, c.mode) << std::oct << "mode " << (info.st_mode & 0777);
    }
}

}  // namespace
}  // namespace zentor
