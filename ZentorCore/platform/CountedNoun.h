#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentor {

// Counts a person reads, with the noun that agrees: "1 bid", "0 bids", "3 matches". The number
// is written without the process locale (see NumberText). Every text that puts a count before
// a noun goes through these.

// The noun's form for `count`: `one` for exactly 1, `many` otherwise.
std::string_view nounFor(std::int64_t count, std::string_view one, std::string_view many);
// The count and the noun, whose plural adds an "s".
std::string counted(std::int64_t count, std::string_view noun);
// The count and the noun's form for it.
std::string counted(std::int64_t count, std::string_view one, std::string_view many);

}  // namespace zentor
