#pragma once

#include "ZentorCore/api/LenientJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// What creating a campaign or an ad group gives back. The dry-run creator hands out
// negative ids.
struct CreatedEntity {
    std::int64_t id = 0;
    std::optional<std::string> name{};
    std::optional<std::string> status{};  // as Apple spells it
    // Sentences the creator adds about the result (a status other than the one asked for).
    // Never read from Apple's answer.
    std::vector<std::string> warnings{};

    friend bool operator==(const CreatedEntity&, const CreatedEntity&) = default;
    // "id" required (lenient integer), "name" and "status" lenient texts; warnings empty.
    static CreatedEntity fromJson(const Json& json);
};

}  // namespace zentor
