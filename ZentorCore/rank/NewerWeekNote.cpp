/*
 * Joins the text of a date range into a short note and adds a second sentence only when keyword
 * statuses changed.
 */
#include "ZentorCore/rank/NewerWeekNote.h"

#include "ZentorCore/text/ShortDayText.h"

namespace zentor {

std::string newerWeekNote(const std::string& start, const std::string& end, bool statusesChanged) {
    std::string note = "Newer data loaded: " + shortDayRange(start, end) + ".";
    if (statusesChanged) note += " Some keywords moved between Behind, Leading and Too few impressions.";
    return note;
}

}  // namespace zentor
