#include "ZentorCore/text/ShortDayText.h"

#include "ZentorCore/platform/NumberText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zentor {

std::string shortDayText(const std::string& day) {
    static const std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (start <= day.size()) {
        const std::size_t end = std::min(day.find('-', start), day.size());
        if (end > start) {
            if (auto number = parseInt(std::string_view(day).substr(start, end - start))) numbers.push_back(*number);
        }
        start = end + 1;
    }
    if (numbers.size() != 3 || numbers[1] < 1 || numbers[1] > 12) return day;
    return formatInt(numbers[2]) + " " + months[static_cast<std::size_t>(numbers[1] - 1)];
}

std::string shortDayRange(const std::string& start, const std::string& end) {
    return shortDayText(start) + " – " + shortDayText(end);
}

}  // namespace zentor
