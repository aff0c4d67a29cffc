/*
 * Counts the calls of two lookup functions to check that a name is looked up on its first use, not
 * at construction, and just once even when threads ask together.
 */
#include "ZentorCore/support/MachineNames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace zentor {
namespace {

TEST(MachineNamesLookup, EachNameIsLookedUpOnceOnFirstUseEvenFromSeveralThreads) {
    std::atomic<int> userLookups{0};
    std::atomic<int> systemLookups{0};
    // The lambdas hold references to the counters, which are declared first and so outlive names.
    MachineNames names(
        [&] {
            ++userLookups;
            return std::string("jane");
        },
        [&] {
            ++systemLookups;
            return std::string("Debian GNU/Linux 12");
        });
    EXPECT_EQ(userLookups.load(), 0) << "nothing is looked up when made";
    EXPECT_EQ(systemLookups.load(), 0);

    EXPECT_EQ(names.systemName(), "Debian GNU/Linux 12");
    EXPECT_EQ(userLookups.load(), 0) << "each name on its own first use";

    // userName has not been asked for yet, so eight threads compete for its first lookup, while
    // systemName must come from the value already held.
    std::vector<std::thread> users;
    std::atomic<int> wrong{0};
    for (int i = 0; i < 8; ++i)
        users.emplace_back([&] {
            if (names.userName() != "jane" || names.systemName() != "Debian GNU/Linux 12") ++wrong;
        });
    for (auto& user : users) user.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(userLookups.load(), 1);
    EXPECT_EQ(systemLookups.load(), 1);
}

}  // namespace
}  // namespace zentor
