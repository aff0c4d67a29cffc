#include "ZentorCore/support/SystemName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentor {
namespace {

TEST(SystemNameFromOSRelease, PrettyNameElseNameAndVersion) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"# comment\nNAME=Fedora\nVERSION_ID=40", "Fedora 40"},
        {"NAME='Arch Linux'\n", "Arch Linux"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\$HOME\"", "Say \"hi\" $HOME"},
        {"PRETTY_NAME=\"\"\nNAME=Alpine\n", "Alpine"},
        {"", "Linux"},
        {"garbage without equals\n", "Linux"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemName::fromOSRelease(c.text), c.expected) << c.text;
}

TEST(SystemNameFromOSRelease, NameAloneWithoutVersion) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux"},
        {"NAME=Fedora\nVERSION_ID=40", "Fedora"},
        {"PRETTY_NAME=Alpine\n", "Linux"},
        {"NAME=\"\"\n", "Linux"},
        {"", "Linux"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemName::nameFromOSRelease(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace zentor
