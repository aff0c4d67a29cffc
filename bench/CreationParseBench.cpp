// Keyword-list benchmark: a pasted list of 10,000 lines (plain keywords, match words and
// bids, brackets, one line in ten with accents or CJK, 5 % repeats, 5 % rejected entries,
// and 500 lines naming 500 keywords the ad group already holds) read by
// KeywordListParser::parse and checked by CreationValidator::plan as keywords added to that
// ad group, against merely cutting the same text into lines at the parser's line breaks.
// Prints the median of 20 runs of each and their ratio (aim 5 or less).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/CreationValidator.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/NumberText.h"

namespace {

using namespace zentor;
using Steady = std::chrono::steady_clock;

constexpr int lineCount = 10000;
constexpr int existingCount = 500;
constexpr int runs = 20;

std::string number(int n) { return formatInt(n); }

// Line i of the list; every twentieth line from 0 repeats an earlier keyword, from 1 is
// rejected, from 2 names an existing keyword (in another letter case), and one line in ten
// (those ending in 3) carries accents or CJK.
std::string listLine(int i) {
    switch (i % 20) {
        case 0: return i == 0 ? "first keyword" : "running shoes " + number(i - 16);  // a keyword of line i - 16
        case 1: {
            static const char* const rejected[] = {", 1.505", ", -1", ", exact, broad", ", 1, 2"};
            if (i % 80 == 41) return "[unbalanced keyword " + number(i);
            return "rejected keyword " + number(i) + rejected[(i / 20) % 4];
        }
        case 2: return "Existing Keyword " + number(i / 20) + ", exact";
        default: break;
    }
    if (i % 10 == 3) {
        static const char* const accented[] = {"café crème ", "über schuhe ", "運動靴 ", "ランニング シューズ ", "zapatillas niño "};
        return accented[(i / 10) % 5] + number(i);
    }
    switch (i % 4) {
        case 0: return "running shoes " + number(i);
        case 1: return "trail shoes " + number(i) + ", exact, 1.25";
        case 2: return "[hiking boots " + number(i) + "]";
        default: return "boots " + number(i) + ", broad, $0.80; socks " + number(i);
    }
}

std::string pastedList() {
    std::string text;
    for (int i = 0; i < lineCount; ++i) {
        if (i > 0) text += '\n';
        text += listLine(i);
    }
    return text;
}

// The lines of the text, cut where the parser cuts: U+000A to U+000D, U+0085, U+2028 and
// U+2029 (the text is valid UTF-8, so the bytes of the last three are enough).
std::vector<std::string> cutIntoLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t width = 0;
        if (byte >= 0x0A && byte <= 0x0D) {
            width = 1;
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            width = 2;
        } else if (byte == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            width = 3;
        }
        if (width == 0) continue;
        lines.emplace_back(text.substr(start, i - start));
        i += width - 1;
        start = i + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

template <typename Work>
double medianMilliseconds(Work work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto started = Steady::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Steady::now() - started).count());
    }
    std::sort(times.begin(), times.end());
    return (times[runs / 2 - 1] + times[runs / 2]) / 2;
}

}  // namespace

int main() {
    const std::string text = pastedList();
    std::vector<ExistingKeywordRef> existing;
    for (int i = 0; i < existingCount; ++i) existing.push_back({"existing keyword " + number(i), "EXACT"});

    // Keywords for an ad group of an existing campaign that holds the 500.
    CreationPlan plan;
    plan.existingCampaign = ExistingCampaignRef{1, "Bench", Money("500.00", "USD")};
    PlannedAdGroup group;
    group.draft.name = "Ad Group 1";
    group.existingId = 2;
    group.existingKeywordCount = existingCount;
    plan.adGroups.push_back(group);

    // What the runs found, for the printout.
    std::size_t newKeywords = 0, rejected = 0, repeats = 0, already = 0, problems = 0;
    const double parseAndValidate = medianMilliseconds([&] {
        KeywordParseResult parsed =
            KeywordListParser::parse(text, KeywordMatchType::broad, "USD", existing, CreationLimits::maxKeywordLength);
        newKeywords = parsed.keywords.size();
        rejected = parsed.rejected.size();
        repeats = parsed.duplicates.size();
        already = parsed.alreadyInAdGroup.size();
        plan.adGroups.front().keywords = std::move(parsed.keywords);
        problems = CreationValidator::plan(plan, "USD").size();
    });
    std::size_t lineTotal = 0;
    const double cutting = medianMilliseconds([&] { lineTotal = cutIntoLines(text).size(); });

    auto count = [](auto n) { return formatInt(static_cast<std::int64_t>(n)); };
    std::cout << "list: " << count(lineTotal) << " lines, " << count(text.size()) << " bytes; "
              << count(newKeywords) << " keywords, " << count(rejected) << " rejected, " << count(repeats)
              << " repeats, " << count(already) << " already in the ad group; validator problems: " << count(problems)
              << "\n"
              << "parse and validate: " << formatFixed(parseAndValidate, 3) << " ms (median of " << count(runs) << ")\n"
              << "cut into lines: " << formatFixed(cutting, 3) << " ms (median of " << count(runs) << ")\n"
              << "parse ratio: " << formatFixed(parseAndValidate / cutting, 2) << " (aim <= 5)\n";
    return 0;
}
