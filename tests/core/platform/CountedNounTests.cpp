#include "ZentorCore/platform/CountedNoun.h"

#include <gtest/gtest.h>

using namespace zentor;

TEST(CountedNoun, TheNounAgreesWithTheCount) {
    struct Case {
        std::int64_t count;
        const char* regular;
        const char* irregular;
    };
    const Case cases[] = {
        {0, "0 bids", "0 matches"},          {1, "1 bid", "1 match"},
        {2, "2 bids", "2 matches"},          {-1, "-1 bids", "-1 matches"},
        {1000, "1000 bids", "1000 matches"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(counted(c.count, "bid"), c.regular);
        EXPECT_EQ(counted(c.count, "match", "matches"), c.irregular);
    }
    EXPECT_EQ(nounFor(1, "is", "are"), "is");
    EXPECT_EQ(nounFor(3, "is", "are"), "are");
}
