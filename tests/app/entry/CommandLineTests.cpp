#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "Zentor/shell/CommandLine.h"
#include "Zentor/shell/DisplayGuard.h"
#include "ZentorCore/platform/BundleInfo.h"
#include "ZentorCore/platform/UserDefaults.h"
#include "helpers/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zentor::test {
namespace {

using Action = CommandLineRequest::Action;

BundleInfo testBundle() { return BundleInfo{"app.vantiro.Vantiro", "Vantiro", "2.4.1", "17"}; }

QStringList launch(std::initializer_list<const char*> arguments) {
    QStringList list{QStringLiteral("/usr/bin/vantiro")};
    for (const char* argument : arguments) list << QString::fromUtf8(argument);
    return list;
}

struct LaunchCase {
    const char* name;
    QStringList arguments;
    Action action;
};

TEST(CommandLineRead, DecidesWhatALaunchDoes) {
    const std::vector<LaunchCase> cases = {
        {"nothing", launch({}), Action::run},
        {"help", launch({"--help"}), Action::printHelp},
        {"short help", launch({"-h"}), Action::printHelp},
        {"version", launch({"--version"}), Action::printVersion},
        {"short version", launch({"-v"}), Action::printVersion},
        {"help wins over version", launch({"--version", "--help"}), Action::printHelp},
        {"unknown long option", launch({"--bogus"}), Action::fail},
        {"unknown letter", launch({"-x"}), Action::fail},
        {"value on a switch", launch({"--version=2"}), Action::fail},
        // Launch arguments override settings for the run and never trip the parser.
        {"look", launch({"-zentorLook", "bold"}), Action::run},
        {"hide names alone", launch({"-zentorHideNames"}), Action::run},
        {"hide names with value", launch({"-zentorHideNames", "no", "-zentorLook", "calm"}), Action::run},
        {"any setting", launch({"-updateFeedURL", "https://example.com/feed.json"}), Action::run},
        {"value that looks like a letter option", launch({"-detail.mode", "-x"}), Action::run},
        {"Qt's own", launch({"-platform", "offscreen", "-style", "Fusion"}), Action::run},
        {"plain argument", launch({"notes.txt"}), Action::run},
        // A two-dash option is never swallowed as the value of a launch argument.
        {"switch then help", launch({"-zentorHideNames", "--help"}), Action::printHelp},
        {"switch then unknown", launch({"-zentorLook", "--bogus"}), Action::fail},
    };
    for (const LaunchCase& c : cases) {
        const CommandLineRequest request = CommandLine::read(c.arguments, testBundle());
        EXPECT_EQ(request.action, c.action) << c.name;
        const int expectedExit = c.action == Action::fail ? 2 : 0;
        EXPECT_EQ(request.exitCode, expectedExit) << c.name;
        EXPECT_EQ(request.text.isEmpty(), c.action == Action::run) << c.name;
    }
}

TEST(CommandLineRead, HelpNamesTheLaunchSwitches) {
    const QString text = CommandLine::read(launch({"--help"}), testBundle()).text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Usage: vantiro [options]\n"))) << text.toStdString();
    for (const char* expected :
         {"--help", "--version", "-zentorHideNames", "-zentorLook calm|bold", "ZENTOR_DRYRUN=1", "test mode"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
}

TEST(CommandLineRead, VersionIsNameVersionAndBuild) {
    EXPECT_EQ(CommandLine::read(launch({"--version"}), testBundle()).text, QStringLiteral("Vantiro 2.4.1 (17)\n"));
}

TEST(CommandLineRead, AnUnknownOptionIsNamedBeforeTheHelp) {
    const QString text = CommandLine::read(launch({"--bogus"}), testBundle()).text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("vantiro: Unknown option 'bogus'.\n\nUsage: vantiro")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("-zentorHideNames")));
}

// The parser and the settings read one command line; what the settings take stays theirs.
TEST(CommandLineRead, LaunchArgumentsStillReachTheSettings) {
    const QStringList arguments = launch({"-zentorLook", "bold", "-zentorHideNames"});
    EXPECT_EQ(CommandLine::parserArguments(arguments), QStringList{arguments.front()});
    std::vector<std::string> plain;
    for (const QString& argument : arguments) plain.push_back(argument.toStdString());
    EXPECT_EQ(argumentOverrides(plain).at("zentorLook"), "bold");
}

// The built application, started the way a terminal over SSH starts it: no display of any
// kind and no platform chosen, in a home folder of its own.
class CommandLineProcess : public ::testing::Test {
protected:
    struct Outcome {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        std::string out;
        std::string err;
    };

    Outcome run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        const QString root = QString::fromStdString(home.path().string());
        environment.insert(QStringLiteral("HOME"), root);
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(name), root + QLatin1Char('/') + QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VANTIRO_EXECUTABLE), arguments);
        Outcome outcome;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        outcome.exitCode = process.exitCode();
        outcome.status = process.exitStatus();
        outcome.out = process.readAllStandardOutput().toStdString();
        outcome.err = process.readAllStandardError().toStdString();
        return outcome;
    }

    bool homeIsEmpty() const { return std::filesystem::is_empty(home.path()); }

    TempDir home;
};

TEST_F(CommandLineProcess, HelpPrintsWithoutADisplay) {
    const Outcome outcome = run({QStringLiteral("--help")});
    ASSERT_EQ(outcome.status, QProcess::NormalExit) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out.rfind("Usage: vantiro [options]\n", 0), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find("ZENTOR_DRYRUN=1"), std::string::npos);
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(homeIsEmpty());
}

TEST_F(CommandLineProcess, VersionPrintsWithoutADisplay) {
    const Outcome outcome = run({QStringLiteral("--version")});
    ASSERT_EQ(outcome.status, QProcess::NormalExit) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, CommandLine::versionLine(BundleInfo::current()) + "\n");
    EXPECT_TRUE(homeIsEmpty());
}

// Exit 2 with the message proves the launch ended before the application object: without a
// display, making one would have aborted the process instead.
TEST_F(CommandLineProcess, AnUnknownOptionEndsTheLaunchWithStatusTwo) {
    const Outcome outcome = run({QStringLiteral("-zentorLook"), QStringLiteral("bold"), QStringLiteral("--bogus")});
    ASSERT_EQ(outcome.status, QProcess::NormalExit) << outcome.err;
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("vantiro: Unknown option 'bogus'.\n", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("Usage: vantiro [options]"), std::string::npos);
    EXPECT_TRUE(homeIsEmpty());
}

TEST_F(CommandLineProcess, WithoutADisplayItSaysSoInOneLineAndLeavesNoCrashReport) {
    const Outcome outcome = run({});
    ASSERT_EQ(outcome.status, QProcess::NormalExit) << outcome.err;
    EXPECT_EQ(outcome.exitCode, DisplayGuard::noDisplayExitCode);
    EXPECT_EQ(outcome.err,
              "vantiro: No display was found. Start Vantiro from a desktop session (DISPLAY or WAYLAND_DISPLAY).\n");
    EXPECT_EQ(outcome.out, "");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path()))
        EXPECT_NE(entry.path().extension(), ".crash") << entry.path();
}

}  // namespace
}  // namespace zentor::test
