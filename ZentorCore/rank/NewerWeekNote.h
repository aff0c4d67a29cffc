#pragma once

#include <string>

namespace zentor {

// The note shown when a refresh brought a newer report week: "Newer data loaded: 1 Mar – 7 Mar.",
// and when keywords changed status, which statuses they moved between.
std::string newerWeekNote(const std::string& start, const std::string& end, bool statusesChanged);

}  // namespace zentor
