#pragma once

#include "ZentorCore/rank/RankModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentor {

// Opens the daily rank sheet for one keyword and its statuses.
struct DailyRankRequest {
    std::int64_t keywordId = 0;
    std::string name;
    std::vector<KeywordRankStatus> statuses;

    friend bool operator==(const DailyRankRequest&, const DailyRankRequest&) = default;
};

}  // namespace zentor
