#pragma once

#include "ZentorCore/api/ExistingKeywordRef.h"
#include "ZentorCore/api/LenientJSON.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zentor {

// A negative keyword already present on a campaign or an ad group. Unlike the other models
// it converts nothing: an id or a flag given as text is absent.
struct ExistingNegativeKeyword {
    std::optional<std::int64_t> id{};
    std::optional<std::int64_t> campaignId{};
    std::optional<std::int64_t> adGroupId{};
    std::string text{};       // required JSON text
    std::string matchType{};  // empty when missing or not a text
    std::optional<std::string> status{};
    std::optional<bool> deleted{};

    // The form in which new negative keywords are compared with existing ones.
    ExistingKeywordRef ref() const { return ExistingKeywordRef{text, matchType}; }

    friend bool operator==(const ExistingNegativeKeyword&, const ExistingNegativeKeyword&) = default;
    static ExistingNegativeKeyword fromJson(const Json& json);  // fails without a text "text"
};

}  // namespace zentor
