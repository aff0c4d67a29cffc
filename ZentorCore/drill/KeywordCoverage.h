#pragma once

#include "ZentorCore/platform/Decimal.h"

#include <optional>
#include <string>

namespace zentor {

namespace KeywordCoverage {

// The note under a campaign's keywords when they account for less of its spend (to the cent)
// than the campaign itself; nothing otherwise.
std::optional<std::string> note(const Decimal& keywordSpend, const Decimal& campaignSpend,
                                const std::optional<std::string>& currency);

}  // namespace KeywordCoverage

}  // namespace zentor
