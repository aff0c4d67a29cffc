#include "ZentorCore/platform/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace zentor {
namespace {

using namespace std::string_literals;

TEST(AsciiDigits, OnlyAWholeRunOfDigitsCounts) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"0", true},
        {"0123456789", true},
        {"284882215", true},
        {"", false},
        {" 1", false},
        {"1 ", false},
        {"-1", false},
        {"+1", false},
        {"1.5", false},
        {"12a", false},
        {"1/", false},  // '/' is just below '0'
        {"1:", false},  // ':' is just above '9'
        {"..", false},
        {"1\0"
         "2"s,
         false},
        {"\xd9\xa3", false},      // a digit of another script is not an ASCII digit
        {"\xef\xbc\x91", false},  // nor is a full-width one
    };
    for (const auto& [text, digits] : cases) EXPECT_EQ(isAsciiDigits(text), digits) << text;
}

}  // namespace
}  // namespace zentor
