/*
 * Checks how the app's own crash reports are told from other files and picked from a folder. The
 * first tests feed report heads straight to the two format checks, JSON for .ips and header lines
 * for .crash. The later ones write files with set modification times and run the whole search,
 * which combines those checks with the start time, the handled names and a limit. All tests share
 * the identifier, process name and start time below, so a changed constant also means changed
 * sample texts.
 */
#include "ZentorCore/platform/Folders.h"
#include "ZentorCore/support/CrashReportScanner.h"
#include "helpers/ScopedEnv.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zentor {
namespace {

using namespace std::chrono;
namespace Scanner = CrashReportScanner;

const std::string bundleId = "app.vantiro.Vantiro";
const std::string processName = "Vantiro";
// Noon UTC on 1 June 2025; the file times below are offsets from it.
const TimePoint since = sys_days(year(2025) / 6 / 1) + hours(12);

// Writes a report with the given modification time.
void writeReport(const TempDir& folder, const std::string& name, const std::string& contents, TimePoint modified) {
    const auto path = folder / name;
    std::ofstream(path, std::ios::binary) << contents;
    const auto sinceEpoch = duration_cast<nanoseconds>(modified.time_since_epoch());
    // The first entry is the access time and the second the modification time, each split into
    // whole seconds and the nanoseconds left over.
    const timespec times[2] = {{static_cast<time_t>(sinceEpoch.count() / 1000000000), sinceEpoch.count() % 1000000000},
                               {static_cast<time_t>(sinceEpoch.count() / 1000000000), sinceEpoch.count() % 1000000000}};
    // A failed assertion here leaves just this helper; the calling test goes on with the file's
    // wrong time.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Puts a second JSON line under the first, as the check must decide on the first line alone.
std::string ipsHead(const std::string& firstLine) { return firstLine + "\n{\"threads\": []}\n"; }

std::vector<std::string> namesOf(const std::vector<CrashReportFile>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.name);
    return names;
}

TEST(CrashReportScannerIPS, FirstLineDecides) {
    struct Case {
        std::string firstLine;
        bool own;
    };
    // A report type may be a number or a string, and one other than 309 rejects the report; a
    // missing or boolean type does not. A bundleID that is a string then decides by itself, even
    // against a matching app_name. Without one, as with the number 7, app_name decides. The last
    // case needs its explicit length of 35, or the string would end at the zero byte it is meant
    // to contain.
    const std::vector<Case> cases = {
        {R"({"bug_type":309,"bundleID":"app.vantiro.Vantiro"})", true},
        {R"({"bug_type":"309","bundleID":"app.vantiro.Vantiro"})", true},
        {R"({"bug_type":288,"bundleID":"app.vantiro.Vantiro"})", false},
        {R"({"bug_type":"288","bundleID":"app.vantiro.Vantiro"})", false},
        {R"({"bundleID":"app.vantiro.Vantiro"})", true},
        {R"({"bug_type":true,"bundleID":"app.vantiro.Vantiro"})", true},  // no report type at all
        {R"({"bug_type":309,"bundleID":"com.other.App","app_name":"Vantiro"})", false},
        {R"({"bug_type":309,"app_name":"Vantiro"})", true},
        {R"({"bug_type":309,"app_name":"Other"})", false},
        {R"({"bug_type":309,"bundleID":7,"app_name":"Vantiro"})", true},
        {R"({"bug_type":309})", false},
        {R"([{"bundleID":"app.vantiro.Vantiro"}])", false},
        {"not json", false},
        {"", false},
        {std::string("{\"bundleID\":\"app.vantiro.Vantiro\"\0}", 35), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scanner::isOwnIPS(ipsHead(c.firstLine), bundleId, processName), c.own) << c.firstLine;
    // A head without a line feed is its own first line.
    EXPECT_TRUE(Scanner::isOwnIPS(R"({"bundleID":"app.vantiro.Vantiro"})", bundleId, processName));
}

TEST(CrashReportScannerCrashFormat, HeaderLinesDecide) {
    // Forty numbered lines, each followed by a blank one, push the next header line past the part
    // of the head that is looked at.
    std::string beyond;
    for (int i = 0; i < 40; ++i) beyond += "Line " + std::to_string(i) + "\n\n";
    struct Case {
        std::string head;
        bool own;
    };
    // An Identifier line outranks Process in either order. Behind the filler a foreign identifier
    // no longer counts, so the Process line before it decides, and a Process line behind the
    // filler doesn't count either.
    const std::vector<Case> cases = {
        {"Process: Vantiro [4242]\nIdentifier: app.vantiro.Vantiro\n", true},
        {"Process:   Vantiro [4242]\n", true},
        {"Process: Other [1]\nIdentifier: app.vantiro.Vantiro\n", true},
        {"Process: Vantiro [1]\nIdentifier: com.other.App\n", false},
        {"Identifier:\t\t\nProcess: Vantiro [1]\n", false},  // an empty identifier still decides
        {"Process: Vantiro [1]\nProcess:   \n", false},      // a later line with no process wins
        {"identifier: app.vantiro.Vantiro\n", false},
        {"Process: Vantiro [1]\n" + beyond + "Identifier: com.other.App\n", true},
        {beyond + "Process: Vantiro [1]\n", false},
        {"Process: Vantiro", true},
        {"", false},
    };
    // The first name has a single accented letter and the second an e with a combining accent, so
    // a comparison of bytes would tell them apart.
    for (const auto& c : cases) EXPECT_EQ(Scanner::isOwnCrash(c.head, bundleId, processName), c.own) << c.head;
    // Canonically equivalent names are equal.
    EXPECT_TRUE(Scanner::isOwnCrash("Process: Caf\u00e9 [1]\n", bundleId, "Cafe\u0301"));
}

TEST(CrashReportScannerFind, PicksOwnNewReportsNewestFirst) {
    TempDir folder;
    const std::string ownIPS = ipsHead(R"({"bug_type":"309","bundleID":"app.vantiro.Vantiro"})");
    const std::string ownCrash = "Process: Vantiro [7]\nIdentifier: app.vantiro.Vantiro\n";
    writeReport(folder, "a.ips", ownIPS, since + hours(1));
    writeReport(folder, "b.crash", ownCrash, since + hours(3));
    writeReport(folder, "c.IPS", ownIPS, since + hours(2));
    writeReport(folder, "d.crash", ownCrash, since + hours(4));
    // The start time is inclusive: this file is found, and the one a second older is not.
    writeReport(folder, "at-since.crash", ownCrash, since);
    writeReport(folder, "old.crash", ownCrash, since - seconds(1));
    // This and the other files at nine hours would come first in the result if their filter
    // failed, so a small limit could not hide the mistake.
    writeReport(folder, "handled.crash", ownCrash, since + hours(9));
    writeReport(folder, "other.ips", ipsHead(R"({"bug_type":"309","bundleID":"com.other"})"), since + hours(9));
    writeReport(folder, "panic.ips", ipsHead(R"({"bug_type":"288","bundleID":"app.vantiro.Vantiro"})"),
                since + hours(9));
    writeReport(folder, "empty.ips", "", since + hours(9));
    writeReport(folder, "notes.txt", ownCrash, since + hours(9));
    writeReport(folder, "noextension", ownCrash, since + hours(9));
    // The length of 21 keeps the two zero bytes. With four stray bytes in front, the line no
    // longer begins with "Process:", so the file is not taken as the app's own.
    writeReport(folder, "binary.crash", std::string("\xff\xfe\0\0Process: Vantiro\n", 21), since + hours(5));
    // A folder is not a report, even with the right extension.
    std::filesystem::create_directory(folder / "sub.crash");
    // Long filler and a UTF-8 sequence cut off at the end must not spoil a report whose header is
    // good.
    writeReport(folder, "cut.crash", ownCrash + std::string(20000, 'x') + "\xe2\x82", since + hours(6));

    const std::set<std::string> handled{"handled.crash"};
    // The limit applies after sorting: the files at six, four and three hours stay, newest first.
    EXPECT_EQ(namesOf(Scanner::find(folder.path(), bundleId, processName, since, handled, 3)),
              (std::vector<std::string>{"cut.crash", "d.crash", "b.crash"}));
    // With room for all, c.IPS appears too, so the extension's case does not matter.
    const auto all = Scanner::find(folder.path(), bundleId, processName, since, handled, 100);
    EXPECT_EQ(namesOf(all),
              (std::vector<std::string>{"cut.crash", "d.crash", "b.crash", "c.IPS", "a.ips", "at-since.crash"}));
    EXPECT_EQ(all[1], (CrashReportFile{folder / "d.crash", "d.crash", since + hours(4)}));
    EXPECT_TRUE(Scanner::find(folder.path(), bundleId, processName, since, handled, 0).empty());
}

TEST(CrashReportScannerFind, MissingFolderGivesNothing) {
    TempDir folder;
    EXPECT_TRUE(Scanner::find(folder / "missing", bundleId, processName, since, {}, 3).empty());
}

TEST(CrashReportScannerFind, HeadIsReadAsUTF8WithReplacements) {
    TempDir folder;
    // One invalid byte and one unfinished two-byte sequence become one replacement character each.
    writeReport(folder, "x.crash", "ok\xff\xe2\x82", since);
    EXPECT_EQ(Scanner::readHead(folder / "x.crash", 100), "ok\uFFFD\uFFFD");
    // The limit counts bytes, so two bytes end just before the invalid one.
    EXPECT_EQ(Scanner::readHead(folder / "x.crash", 2), "ok");
    EXPECT_EQ(Scanner::readHead(folder / "missing", 100), std::nullopt);
}

TEST(CrashReportScannerFind, DefaultFolderIsTheStateFolder) {
    // Set explicitly so that the result does not depend on the account that runs the test.
    ScopedEnv state("XDG_STATE_HOME", "/tmp/state-home");
    EXPECT_EQ(Scanner::defaultDirectory(),
              std::filesystem::path("/tmp/state-home/app.vantiro.Vantiro/DiagnosticReports"));
}

}  // namespace
}  // namespace zentor
