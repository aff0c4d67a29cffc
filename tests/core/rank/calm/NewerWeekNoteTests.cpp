/*
 * Checks the wording of the note about newer data: the loaded days are named either way, and the
 * flag only adds the second sentence.
 */
#include "ZentorCore/rank/NewerWeekNote.h"

#include <gtest/gtest.h>

using namespace zentor;

namespace {

TEST(NewerWeekNote, NamesTheWeekAndWhetherStatusesMoved) {
    EXPECT_EQ(newerWeekNote("2025-03-01", "2025-03-07", true),
              "Newer data loaded: 1 Mar – 7 Mar. Some keywords moved between Behind, Leading and Too few impressions.");
    EXPECT_EQ(newerWeekNote("2025-03-01", "2025-03-07", false), "Newer data loaded: 1 Mar – 7 Mar.");
}

}  // namespace
