#pragma once

#include "ZentorCore/creation/CreationPlan.h"
#include "ZentorCore/creation/CreationReport.h"
#include "ZentorCore/creation/KeywordParseResult.h"
#include "ZentorCore/creation/NegativeConflicts.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// The texts the create sheets' shell, result view and list parts show, worked out apart from
// any drawing. A mask function turns a name into what Hide Names shows; an empty one shows
// names as they are.
namespace CreateSheetText {

using Mask = std::function<std::string(const std::string&)>;

// How many entries of each list show before the rest is counted in a more line.
inline constexpr std::size_t problemLimit = 30;
inline constexpr std::size_t listLimit = 40;
inline constexpr std::size_t conflictLimit = 10;

// "Exact" or "Broad".
std::string matchWord(KeywordMatchType matchType);
// First letter upper case, the rest lower case: "EXACT" reads "Exact".
std::string capitalised(const std::string& text);

// ----- The review step -----

// The plan's summary lines without the ones the banners and the worst-case line say
// ("WARNING…", "Worst case…"); with a mask, each non-empty line scrubbed and a new campaign's
// " for app <id>" removed.
std::vector<std::string> reviewLines(const CreationPlan& plan, const Mask& scrub);

// How many of `total` entries show when at most `limit` do, and the more line counting the
// rest (none when all show).
struct Limited {
    std::size_t shown = 0;
    std::optional<std::string> more;

    friend bool operator==(const Limited&, const Limited&) = default;
};
Limited limited(std::size_t total, std::size_t limit);

// The first `limit` entries, each through the mask when not empty, and the more line of the rest.
struct Shown {
    std::vector<std::string> lines;
    std::optional<std::string> more;

    friend bool operator==(const Shown&, const Shown&) = default;
};
Shown firstOf(const std::vector<std::string>& entries, std::size_t limit, const Mask& mask = {});

// ----- The result step -----

enum class Outcome { allWorked, refused, partly };
Outcome outcomeOf(const CreationReport& report);
// The headline of the result view.
std::string resultHeadline(const CreationReport& report);

// ----- List parts -----

// "12 to add, 1 duplicate skipped, [3 already in X, ]0 lines with problems".
std::string listStatsHeadline(std::int64_t toAdd, std::int64_t duplicates, std::optional<std::int64_t> already,
                              const std::string& alreadyWords, std::size_t rejected);
// `label` when given, else "already in " and the place.
std::string alreadyWords(const std::optional<std::string>& label, const std::string& place);
// The line "Line 4: <raw> — <reason>" in its three parts, so that a view can shorten the
// keyword alone: "Line 4: ", "<raw>" and " — <reason>".
struct RejectionParts {
    std::string prefix;
    std::string keyword;
    std::string suffix;
};
RejectionParts rejectionParts(const KeywordRejection& rejection, const Mask& mask);
// "Line 4: <text> (Exact)".
std::string skippedLine(const SkippedLine& line, const Mask& mask);
// "<negative> (Exact) → <keyword> (Broad)".
std::string conflictLine(const NegativeConflict& conflict, const Mask& mask);

}  // namespace CreateSheetText

}  // namespace zentor
