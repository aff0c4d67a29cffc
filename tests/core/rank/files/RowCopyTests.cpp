#include "ZentorCore/rank/RowCopy.h"

#include <gtest/gtest.h>

using namespace zentor;

TEST(RowCopyTest, CleanReplacesLineBreaksAndTabsWithOneSpace) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"a\r\nb", "a b"},
        {"a\rb\nc", "a b c"},
        {"a\tb", "a b"},
        {"\r\n\r\n", "  "},
        {"\n\r", "  "},
        {"  keep  spaces ", "  keep  spaces "},
        {"x\vy\x1F", "x\vy\x1F"},
        {"", ""},
        {"caf\xC3\xA9\r\n", "caf\xC3\xA9 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RowCopy::clean(c.in), c.out);
    }
}

TEST(RowCopyTest, TsvAndTable) {
    EXPECT_EQ(RowCopy::tsv({"a", "\t", "c"}), "a\t \tc");
    EXPECT_EQ(RowCopy::tsv({}), "");
    EXPECT_EQ(RowCopy::tsv({"", ""}), "\t");

    const std::vector<std::vector<std::string>> rows = {{"k1", "1"}, {"k\n2", "2"}};
    EXPECT_EQ(RowCopy::table(std::nullopt, rows), "k1\t1\nk 2\t2");
    EXPECT_EQ(RowCopy::table(std::vector<std::string>{}, rows), "\nk1\t1\nk 2\t2");
    EXPECT_EQ(RowCopy::table(std::vector<std::string>{"Keyword", "Rank"}, rows), "Keyword\tRank\nk1\t1\nk 2\t2");
    EXPECT_EQ(RowCopy::table(std::nullopt, {}), "");
    EXPECT_EQ(RowCopy::table(std::vector<std::string>{"H"}, {}), "H");
}

TEST(RowCopyTest, LinesAndUniqueLines) {
    EXPECT_EQ(RowCopy::lines({"a", "", "b\r\nc", " "}), "a\nb c\n ");
    EXPECT_EQ(RowCopy::lines({"", ""}), "");
    EXPECT_EQ(RowCopy::uniqueLines({"b", "a", "b"}), "b\na");
    // Composed é and e with a combining acute are one text; tab and space differ before cleaning.
    EXPECT_EQ(RowCopy::uniqueLines({"caf\xC3\xA9", "cafe\xCC\x81", "x\ty", "x y"}), "caf\xC3\xA9\nx y\nx y");
    EXPECT_EQ(RowCopy::uniqueLines({"", "", "a"}), "a");
}
