#pragma once

// What the benchmarks that make an app session without Apple share: a rank service that never
// checks and a token provider that hands out a fixed token.

#include "Zentor/session/RankCheckService.h"
#include "ZentorCore/api/AccessTokenProviding.h"
#include "ZentorCore/platform/Error.h"

#include <stop_token>
#include <string>
#include <vector>

namespace bench {

// The session never asks Apple: a benchmark sets its results directly.
class NoRankService : public zentor::RankCheckService {
public:
    zentor::CheckResult check(const zentor::AdsAPIClient&, const zentor::CheckRequest&,
                              const zentor::CheckProgressHandler&, std::stop_token) override {
        throw zentor::CancelledError();
    }
    std::vector<zentor::ImpressionShareRow> dailyReport(const zentor::AdsAPIClient&, const std::string&,
                                                        const zentor::DayRange&, zentor::ImpressionShareReportType,
                                                        std::stop_token) override {
        throw zentor::CancelledError();
    }
};

class NoTokens : public zentor::AccessTokenProviding {
public:
    std::string accessToken(std::stop_token = {}) override { return "token"; }
    void invalidate() override {}
};

}  // namespace bench
