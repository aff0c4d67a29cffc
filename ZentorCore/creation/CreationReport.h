#pragma once

#include "ZentorCore/api/CreatedEntity.h"
#include "ZentorCore/creation/CreationModel.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentor {

// One line of the result list of a create sheet.
struct CreationResultLine {
    enum class Tone { ok, problem, unsure };

    Tone tone = Tone::ok;
    std::string title{};
    std::optional<std::string> detail{};

    CreationResultLine() = default;
    CreationResultLine(Tone tone, std::string title, std::optional<std::string> detail = std::nullopt)
        : tone(tone), title(std::move(title)), detail(std::move(detail)) {}

    friend bool operator==(const CreationResultLine&, const CreationResultLine&) = default;
};

// The shared wording for items Apple already holds.
namespace CreationText {
inline constexpr const char* alreadyExistsSentence = "Already exists at Apple, nothing was added";
// True when the message, lower-cased, mentions "duplicate" or "already exists".
bool looksLikeDuplicate(const std::optional<std::string>& message);
}  // namespace CreationText

bool looksLikeDuplicate(const CreateItemResult& result);
// Why an item failed, in the user's words; none for a created item.
std::optional<std::string> problemText(const CreateItemResult& result);

// What happened to one planned ad group.
struct AdGroupOutcome {
    std::string name{};
    std::optional<CreatedEntity> created{};  // for an existing ad group: its id and name
    bool wasExisting = false;
    std::optional<std::string> error{};
    // Creating it failed in a way that leaves open whether Apple holds it (a lost or timed-out
    // connection, or an accepted create whose answer could not be read).
    bool unknown = false;
    std::vector<CreateItemResult> keywordResults{};
    std::vector<CreateItemResult> negativeResults{};

    friend bool operator==(const AdGroupOutcome&, const AdGroupOutcome&) = default;
};

// The outcome of one creation run.
struct CreationReport {
    bool dryRun = false;
    std::vector<std::string> refused{};
    std::optional<CreatedEntity> campaign{};
    std::optional<std::string> campaignError{};
    // Creating the campaign failed in a way that leaves open whether Apple holds it.
    bool campaignUnknown = false;
    std::vector<CreateItemResult> campaignNegativeResults{};
    std::optional<std::string> campaignNegativeError{};
    std::vector<AdGroupOutcome> adGroups{};

    bool allSucceeded() const;

    std::vector<CreationResultLine> resultLines() const;
    static std::vector<CreationResultLine> itemLines(const std::vector<CreateItemResult>& results,
                                                     const std::string& noun, const std::string& place);
    // Failed items one per line ("text, exact"), for pasting again later.
    std::string failedLinesText() const;
    std::size_t failedItemCount() const;
    // The keywords created in the ad groups, by id, with the modification stamp Apple's answer
    // gave each; a keyword without an id or a stamp is left out.
    std::map<std::int64_t, std::string> createdKeywordStamps() const;

    friend bool operator==(const CreationReport&, const CreationReport&) = default;
};

}  // namespace zentor
