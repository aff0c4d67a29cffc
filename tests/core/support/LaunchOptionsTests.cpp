/*
 * Checks how two launch switches are read: a dry run from the variable ZENTOR_DRYRUN and hidden
 * names from the argument -zentorHideNames. The table tests hand LaunchOptions::read a lookup over
 * a map and a literal argument list, so the real process plays no part in them, and they also
 * check that neither switch sets the other. The last two tests use the real arguments and
 * environment; the final one changes a variable and puts it back.
 */
#include "ZentorCore/platform/LaunchOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace zentor;

namespace {

// The lambda owns its map, so the lookup stays usable after the argument is gone. A missing name
// gives nullopt and a name set to empty text gives that text, which keeps "unset" and "empty"
// apart.
EnvironmentLookup environmentOf(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace

TEST(LaunchOptions, DryRunOnlyForExactlyOne) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {std::nullopt, false}, {"1", true},   {"0", false},  {"true", false},
        {"", false},           {" 1", false}, {"1 ", false}, {"11", false},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value ? "\"" + *value + "\"" : "unset");
        // A second variable is set to 1 in each case, so the unset case also shows that a 1 under
        // another name does not switch on the dry run.
        std::map<std::string, std::string> variables = {{"ZENTOR_TIMING", "1"}};
        if (value) variables["ZENTOR_DRYRUN"] = *value;
        LaunchOptions options = LaunchOptions::read(environmentOf(variables), {"/usr/bin/vantiro"});
        EXPECT_EQ(options.forceDryRun, expected);
        EXPECT_FALSE(options.hideNames);
    }
}

TEST(LaunchOptions, HideNamesFromTheArgumentList) {
    struct Case {
        std::vector<std::string> arguments;
        bool expected;
    };
    // A word after the switch turns it off when it is no, false or 0, and the letter case does not
    // matter. Other words leave it on, even "off": in the case with -zentorLook the next word is
    // another option, so the result is true.
    const std::vector<Case> cases = {
        {{"/usr/bin/vantiro"}, false},
        {{"/usr/bin/vantiro", "-zentorHideNames"}, true},
        {{"/usr/bin/vantiro", "-zentorHideNames", "YES"}, true},
        {{"/usr/bin/vantiro", "-zentorHideNames", "1"}, true},
        {{"/usr/bin/vantiro", "-zentorHideNames", "off"}, true},
        {{"/usr/bin/vantiro", "-zentorHideNames", "-zentorLook", "bold"}, true},
        {{"/usr/bin/vantiro", "-zentorHideNames", "no"}, false},
        {{"/usr/bin/vantiro", "-zentorHideNames", "No"}, false},
        {{"/usr/bin/vantiro", "-zentorHideNames", "FALSE"}, false},
        {{"/usr/bin/vantiro", "-zentorHideNames", "0"}, false},
        {{"/usr/bin/vantiro", "-zentorHideNames", " no"}, true},  // no trimming
        // Only the first occurrence counts.
        {{"/usr/bin/vantiro", "-zentorHideNames", "false", "-zentorHideNames"}, false},
        {{"/usr/bin/vantiro", "-zentorHideNames", "yes", "-zentorHideNames", "no"}, true},
        // Other spellings are not the option.
        {{"/usr/bin/vantiro", "-zentorhidenames"}, false},
        {{"/usr/bin/vantiro", "--zentorHideNames"}, false},
        {{"/usr/bin/vantiro", "-zentorHideNames=YES"}, false},
        {{"-zentorHideNames"}, true},  // the list is walked from its first element
        {{}, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        LaunchOptions options = LaunchOptions::read(environmentOf({}), cases[i].arguments);
        EXPECT_EQ(options.hideNames, cases[i].expected);
        EXPECT_FALSE(options.forceDryRun);
    }
}

TEST(LaunchOptions, BothSwitchesTogether) {
    LaunchOptions options =
        LaunchOptions::read(environmentOf({{"ZENTOR_DRYRUN", "1"}}), {"vantiro", "-zentorHideNames"});
    EXPECT_EQ(options, (LaunchOptions{.hideNames = true, .forceDryRun = true}));
}

TEST(LaunchOptions, ProcessArgumentsStartWithTheExecutable) {
    std::vector<std::string> arguments = processArguments();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments.front().find("test_core"), std::string::npos);
}

TEST(LaunchOptions, CurrentIsReadOnceAndKeepsItsValue) {
    const char* previous = std::getenv("ZENTOR_DRYRUN");
    // The text is copied because a later setenv may invalidate the storage getenv points to;
    // afterwards the old pointer serves only as a null check.
    std::string saved = previous ? previous : "";
    // This call has to come before setenv, since its result is what later calls must repeat.
    const LaunchOptions first = LaunchOptions::current();
    ::setenv("ZENTOR_DRYRUN", first.forceDryRun ? "0" : "1", 1);
    // A fresh read must see the flipped value. Without this check, an unchanged current() below
    // could simply mean that the environment had not changed.
    EXPECT_EQ(LaunchOptions::read(processEnvironment(), processArguments()).forceDryRun, !first.forceDryRun);
    EXPECT_EQ(LaunchOptions::current(), first);
    if (previous)
        ::setenv("ZENTOR_DRYRUN", saved.c_str(), 1);
    else
        ::unsetenv("ZENTOR_DRYRUN");
}
