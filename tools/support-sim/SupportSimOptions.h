#pragma once

#include "tools/common/OptionError.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentor::supportsim {

using tools::OptionError;

// How one answer departs from the normal one on purpose.
enum class AnswerFault {
    none,
    late,         // the normal answer, after `value` milliseconds
    tooMany,      // 429
    serverError,  // `value` (a 5xx status, 500 by default) with an HTML body
    created,      // 201 with the normal body
    malformed,    // 200 whose body is not JSON
};

struct ScheduledAnswer {
    AnswerFault fault = AnswerFault::none;
    int value = 0;

    friend bool operator==(const ScheduledAnswer&, const ScheduledAnswer&) = default;
};

// "late=MS", "429", "5xx" or "5xx=STATUS", "201", "malformed"; nothing for any other text.
std::optional<ScheduledAnswer> parseAnswerFault(std::string_view text);

struct SupportSimOptions {
    int port = 0;  // 0: any free port
    // Applies to every request without an answer of its own in `scheduled`.
    ScheduledAnswer always{};
    // By request number, counted from 1 in arrival order.
    std::map<std::int64_t, ScheduledAnswer> scheduled;
};

std::string usageText();

// Throws OptionError for an unknown option, a missing value or a value out of range.
SupportSimOptions parseOptions(const std::vector<std::string>& arguments);

}  // namespace zentor::supportsim
