#pragma once

#include "ZentorCore/api/ExistingKeywordRef.h"
#include "ZentorCore/creation/CreationModel.h"
#include "ZentorCore/creation/KeywordParseResult.h"
#include "ZentorCore/platform/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// Reads the free-text fields of the create sheets leniently enough for what people type.
namespace CreationForm {

struct NegativeParseResult {
    std::vector<NegativeKeywordDraft> negatives{};
    std::vector<KeywordRejection> rejected{};  // sorted by line
    std::vector<KeywordDuplicate> duplicates{};
    std::vector<NegativeKeywordDraft> alreadyThere{};
    std::vector<std::int64_t> alreadyThereLines{};

    std::vector<SkippedLine> duplicateSkips() const { return skippedLines(duplicates); }
    std::vector<SkippedLine> alreadySkips() const { return skippedLines(alreadyThere, alreadyThereLines); }

    friend bool operator==(const NegativeParseResult&, const NegativeParseResult&) = default;
};

// A typed amount: one leading currency sign allowed, a single comma is a decimal point.
// Sign and size are left to the validator.
std::optional<Decimal> parseAmount(std::string_view text);

// Codes cut at ",", ";", space, tab and line feed, upper-cased, repeats dropped.
std::vector<std::string> parseCountries(std::string_view text);

NegativeParseResult parseNegatives(std::string_view text, KeywordMatchType defaultMatchType,
                                   const std::vector<ExistingKeywordRef>& existing);

}  // namespace CreationForm

}  // namespace zentor
