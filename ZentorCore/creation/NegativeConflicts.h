#pragma once

#include "ZentorCore/api/ExistingKeywordRef.h"
#include "ZentorCore/creation/CreationModel.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zentor {

// A negative keyword that would stop one of the target's own keywords from showing.
struct NegativeConflict {
    NegativeKeywordDraft negative{};
    std::string keywordText{};
    std::string keywordMatchType{};  // as Apple gives it

    friend bool operator==(const NegativeConflict&, const NegativeConflict&) = default;
};

namespace NegativeConflicts {

// Negatives in input order and, within one negative, keywords in input order; each
// combination of negative and keyword (by key and match type) once.
std::vector<NegativeConflict> find(const std::vector<NegativeKeywordDraft>& negatives,
                                   const std::vector<ExistingKeywordRef>& keywords);

// Distinct negatives among the conflicts.
std::size_t blockingNegativeCount(const std::vector<NegativeConflict>& conflicts);

}  // namespace NegativeConflicts

std::string negativeConflictHeadline(std::size_t blocking);

}  // namespace zentor
