#include "ZentorCore/bids/BidMarkText.h"

#include <array>
#include <vector>

#include "ZentorCore/platform/NumberText.h"

namespace zentor::BidMarkText {

std::string shortDate(const std::string& day) {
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

std::string range(const std::string& start, const std::string& end) {
    return shortDate(start) + " – " + shortDate(end);
}

std::string newerWeekNote(const std::string& start, const std::string& end, bool statusesChanged) {
    std::string note = "Newer data loaded: " + range(start, end) + ".";
    if (statusesChanged) note += " Some keywords moved between Behind, Leading and Too few impressions.";
    return note;
}

std::string help(const BidChangeEntry& entry, const std::optional<std::string>& oldBid, const std::string& newBid) {
    if (entry.isTest) return "Test bid, not sent to Apple Ads. Cleared with the next refresh.";
    return "Bid changed on " + shortDate(entry.changedOn) + ": " + (oldBid ? *oldBid + " → " : "to ") + newBid +
           ". Rank and share update with the next weekly report.";
}

}  // namespace zentor::BidMarkText
