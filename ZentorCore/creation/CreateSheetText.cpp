#include "ZentorCore/creation/CreateSheetText.h"

#include "ZentorCore/creation/CreationWording.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/Unicode.h"

namespace zentor::CreateSheetText {

namespace {

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

std::string masked(const std::string& text, const Mask& mask) { return mask && !text.empty() ? mask(text) : text; }

void removeAll(std::string& text, const std::string& part) {
    if (part.empty()) return;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// "… and 3 more".
std::string moreLine(std::size_t hidden) {
    return "\u2026 and " + decimalText(static_cast<std::int64_t>(hidden)) + " more";
}

}  // namespace

std::string matchWord(KeywordMatchType matchType) { return matchType == KeywordMatchType::exact ? "Exact" : "Broad"; }

std::string capitalised(const std::string& text) {
    if (text.empty()) return text;
    const std::string lower = unicodeLowercased(text);
    // The first character, whatever its length in UTF-8, upper-cased.
    std::size_t first = 1;
    while (first < lower.size() && (static_cast<unsigned char>(lower[first]) & 0xC0) == 0x80) ++first;
    return unicodeUppercased(lower.substr(0, first)) + lower.substr(first);
}

std::vector<std::string> reviewLines(const CreationPlan& plan, const Mask& scrub) {
    std::vector<std::string> lines;
    for (std::string line : plan.summaryLines()) {
        if (startsWith(line, "WARNING") || startsWith(line, "Worst case")) continue;
        if (scrub) {
            line = masked(line, scrub);
            if (plan.campaign) removeAll(line, " for app " + plan.campaign->adamId);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

Limited limited(std::size_t total, std::size_t limit) {
    if (total <= limit) return Limited{total, std::nullopt};
    return Limited{limit, moreLine(total - limit)};
}

Shown firstOf(const std::vector<std::string>& entries, std::size_t limit, const Mask& mask) {
    Limited cut = limited(entries.size(), limit);
    Shown shown;
    for (std::size_t i = 0; i < cut.shown; ++i) shown.lines.push_back(masked(entries[i], mask));
    shown.more = std::move(cut.more);
    return shown;
}

Outcome outcomeOf(const CreationReport& report) {
    if (!report.refused.empty()) return Outcome::refused;
    return report.allSucceeded() ? Outcome::allWorked : Outcome::partly;
}

std::string resultHeadline(const CreationReport& report) {
    switch (outcomeOf(report)) {
        case Outcome::allWorked:
            return report.dryRun ? "Test run: everything worked, nothing was sent to Apple Ads"
                                 : "Everything was created";
        case Outcome::refused: return "Nothing was sent";
        case Outcome::partly: break;
    }
    return "Some things did not work";
}

std::string listStatsHeadline(std::int64_t toAdd, std::int64_t duplicates, std::optional<std::int64_t> already,
                              const std::string& alreadyWords, std::size_t rejected) {
    std::string text = decimalText(toAdd) + " to add, " + counted(duplicates, "duplicate") + " skipped, ";
    if (already) text += decimalText(*already) + " " + alreadyWords + ", ";
    return text + counted(static_cast<std::int64_t>(rejected), "line") + " with problems";
}

std::string alreadyWords(const std::optional<std::string>& label, const std::string& place) {
    return label ? *label : "already in " + place;
}

RejectionParts rejectionParts(const KeywordRejection& rejection, const Mask& mask) {
    return {"Line " + decimalText(rejection.line) + ": ", masked(rejection.raw, mask), " \u2014 " + rejection.reason};
}

std::string skippedLine(const SkippedLine& line, const Mask& mask) {
    return "Line " + decimalText(line.line) + ": " + masked(line.text, mask) + " (" + matchWord(line.matchType) + ")";
}

std::string conflictLine(const NegativeConflict& conflict, const Mask& mask) {
    return masked(conflict.negative.text, mask) + " (" + matchWord(conflict.negative.matchType) + ") \u2192 " +
           masked(conflict.keywordText, mask) + " (" + capitalised(conflict.keywordMatchType) + ")";
}

}  // namespace zentor::CreateSheetText
