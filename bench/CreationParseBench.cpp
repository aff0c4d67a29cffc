// Keyword-list benchmark: a pasted list of 10,000 lines (plain keywords, match words and
// bids, brackets, one line in ten with accents or CJK, 5 % repeats, 5 % rejected entries,
// and 500 lines naming 500 keywords the ad group already holds) read by
// KeywordListParser::parse and checked by CreationValidator::plan as keywords added to that
// ad group, against merely cutting the same text into lines at the parser's line breaks; then
// the same for a list of 100,000 lines of the same make (5,000 naming existing keywords).
//
// Each size is timed in rounds of its own, the sizes taking turns (10,000, 100,000, 10,000,
// ...), so that a slower spell of the shared machine reaches both alike. A round first runs
// its list once untimed, so that it pays nothing for the other size's run before it (the
// heap that run grew and gave back, caches it filled), then times parsing and cutting in
// turn; the round's figure is the median of its turns. Prints each size's medians, the parse
// ratio (parse and validate / cut into lines; aim 5 or less at 10,000 lines), the cost per
// line, and the per-line cost at 100,000 lines against that at 10,000 in the same pair of
// rounds (aim 1.3 or less), each ratio as the median of the rounds with its spread.

#include "SideBySide.h"
#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/CreationValidator.h"
#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace zentor;

constexpr int smallList = 10000;
constexpr int largeList = 100000;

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
        static const char* const accented[] = {"café crème ", "über schuhe ", "運動靴 ", "ランニング シューズ ",
                                               "zapatillas niño "};
        return accented[(i / 10) % 5] + number(i);
    }
    switch (i % 4) {
        case 0: return "running shoes " + number(i);
        case 1: return "trail shoes " + number(i) + ", exact, 1.25";
        case 2: return "[hiking boots " + number(i) + "]";
        default: return "boots " + number(i) + ", broad, $0.80; socks " + number(i);
    }
}

std::string pastedList(int lineCount) {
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
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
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

// One list, read and validated as keywords for an ad group that already holds one keyword for
// every twentieth line, with what the last run found.
struct ListRun {
    std::string text;
    std::vector<ExistingKeywordRef> existing;
    CreationPlan plan;
    std::size_t newKeywords = 0, rejected = 0, repeats = 0, already = 0, problems = 0, lines = 0;

    explicit ListRun(int lineCount) : text(pastedList(lineCount)) {
        const int existingCount = lineCount / 20;
        for (int i = 0; i < existingCount; ++i) existing.push_back({"existing keyword " + number(i), "EXACT"});
        plan.existingCampaign = ExistingCampaignRef{1, "Bench", Money("500.00", "USD")};
        PlannedAdGroup group;
        group.draft.name = "Ad Group 1";
        group.existingId = 2;
        group.existingKeywordCount = existingCount;
        plan.adGroups.push_back(group);
    }

    void parseAndValidate() {
        KeywordParseResult parsed =
            KeywordListParser::parse(text, KeywordMatchType::broad, "USD", existing, CreationLimits::maxKeywordLength);
        newKeywords = parsed.keywords.size();
        rejected = parsed.rejected.size();
        repeats = parsed.duplicates.size();
        already = parsed.alreadyInAdGroup.size();
        plan.adGroups.front().keywords = std::move(parsed.keywords);
        plan.adGroups.front().keywordKeys = std::move(parsed.keywordKeys);
        problems = CreationValidator::plan(plan, "USD").size();
    }
    void cut() { lines = cutIntoLines(text).size(); }
};

// The figures of one list's rounds: per round the median seconds of parsing (and validating)
// and of cutting into lines.
struct SizeRounds {
    std::vector<double> parse, cut;

    std::vector<double> ratios() const {
        std::vector<double> out;
        for (std::size_t i = 0; i < parse.size(); ++i) out.push_back(parse[i] / cut[i]);
        return out;
    }
};

void timeRound(ListRun& run, int turns, SizeRounds& into) {
    run.parseAndValidate();
    run.cut();
    const bench::SideBySide sides = bench::alternate(
        turns, [&] { run.parseAndValidate(); }, [&] { run.cut(); });
    into.parse.push_back(sides.firstMedian());
    into.cut.push_back(sides.secondMedian());
}

}  // namespace

int main() {
    constexpr int rounds = 7;
    ListRun small(smallList);
    ListRun large(largeList);
    SizeRounds smallRounds, largeRounds;
    for (int round = 0; round < rounds; ++round) {
        timeRound(small, 5, smallRounds);
        timeRound(large, 2, largeRounds);
    }
    // The per-line cost at 100,000 lines against that at 10,000, pair of rounds by pair.
    std::vector<double> perLineGrowth;
    for (int round = 0; round < rounds; ++round) {
        const auto i = static_cast<std::size_t>(round);
        perLineGrowth.push_back(largeRounds.parse[i] / largeList / (smallRounds.parse[i] / smallList));
    }

    auto count = [](auto n) { return formatInt(static_cast<std::int64_t>(n)); };
    auto microsecondsPerLine = [](double seconds, int lines) { return formatFixed(seconds * 1e6 / lines, 3); };
    for (const auto* run : {&small, &large}) {
        const SizeRounds& sizeRounds = run == &small ? smallRounds : largeRounds;
        const int lines = run == &small ? smallList : largeList;
        std::cout << "list: " << count(run->lines) << " lines, " << count(run->text.size()) << " bytes; "
                  << count(run->newKeywords) << " keywords, " << count(run->rejected) << " rejected, "
                  << count(run->repeats) << " repeats, " << count(run->already)
                  << " already in the ad group; validator problems: " << count(run->problems) << "\n"
                  << "  parse and validate: " << bench::medianWithSpread(sizeRounds.parse, 4, " s") << ", "
                  << microsecondsPerLine(bench::median(sizeRounds.parse), lines) << " us per line\n"
                  << "  cut into lines: " << bench::medianWithSpread(sizeRounds.cut, 4, " s") << ", "
                  << microsecondsPerLine(bench::median(sizeRounds.cut), lines) << " us per line\n"
                  << "  parse ratio (parse and validate / cut into lines): "
                  << bench::medianWithSpread(sizeRounds.ratios()) << (run == &small ? " (aim <= 5)" : "") << "\n";
    }
    std::cout << "per-line cost at " << count(largeList) << " lines / at " << count(smallList)
              << " lines: " << bench::medianWithSpread(perLineGrowth) << " (aim <= 1.3)\n";
    return 0;
}
