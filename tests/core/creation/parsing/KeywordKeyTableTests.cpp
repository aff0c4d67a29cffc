#include "ZentorCore/creation/KeywordKeyTable.h"

#include <gtest/gtest.h>

#include <string>

namespace zentor {
namespace {

// More keys than the table was sized for (a line may hold several keywords): it grows and
// keeps every key with its value; a key seen before is found, not added again.
TEST(KeywordKeyTable, GrowsPastItsExpectedSizeAndKeepsEveryKey) {
    KeywordKeyTable<int> table(2);
    for (int i = 0; i < 1000; ++i) {
        const auto [value, inserted] = table.tryEmplace("keyword " + std::to_string(i) + "|EXACT", i);
        ASSERT_TRUE(inserted) << i;
        EXPECT_EQ(*value, i);
    }
    EXPECT_EQ(table.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        const auto [value, inserted] = table.tryEmplace("keyword " + std::to_string(i) + "|EXACT", -1);
        EXPECT_FALSE(inserted) << i;
        EXPECT_EQ(*value, i);
    }
    // Keys differ by their match type and by a prefix of another key.
    EXPECT_TRUE(table.tryEmplace("keyword 1|BROAD").second);
    EXPECT_TRUE(table.tryEmplace("keyword 1").second);
    EXPECT_TRUE(table.tryEmplace("").second);
    EXPECT_FALSE(table.tryEmplace("").second);
    EXPECT_EQ(table.size(), 1003u);
}

}  // namespace
}  // namespace zentor
