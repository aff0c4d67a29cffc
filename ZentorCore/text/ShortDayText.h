#pragma once

#include <string>

namespace zentor {

// "2025-03-07" gives "7 Mar"; anything else comes back unchanged.
std::string shortDayText(const std::string& day);
// "1 Mar – 7 Mar".
std::string shortDayRange(const std::string& start, const std::string& end);

}  // namespace zentor
