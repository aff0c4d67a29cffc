#pragma once

#include <string>

namespace zentor {

// A keyword or negative keyword that already exists at Apple, named by its text and its
// match type text exactly as Apple gave them.
struct ExistingKeywordRef {
    std::string text{};
    std::string matchType{};

    friend bool operator==(const ExistingKeywordRef&, const ExistingKeywordRef&) = default;
};

}  // namespace zentor
