#pragma once

#include "ZentorCore/api/CreatedEntity.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/platform/Clock.h"
#include "ZentorCore/platform/Error.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The status a new campaign or ad group is created with; the raw text is what Apple gets.
enum class CreationStatus { paused, enabled };

std::string rawValue(CreationStatus status);  // "PAUSED", "ENABLED"
std::optional<CreationStatus> parseCreationStatus(std::string_view text);

// The match type of a keyword or negative keyword.
enum class KeywordMatchType { exact, broad };

std::string rawValue(KeywordMatchType matchType);  // "EXACT", "BROAD"
// The same text without a string of its own, for the many keys of a pasted list.
std::string_view rawValueView(KeywordMatchType matchType);
std::optional<KeywordMatchType> parseKeywordMatchType(std::string_view text);

inline constexpr std::array<KeywordMatchType, 2> allKeywordMatchTypes{KeywordMatchType::exact, KeywordMatchType::broad};

// The fixed limits shared by the validator, both creators and the live creator's batching.
namespace CreationLimits {
inline constexpr int bulkChunkSize = 100;           // items in one bulk request
inline constexpr int maxNameLength = 200;           // characters of a trimmed name
inline constexpr int maxKeywordLength = 80;         // characters of a cleaned keyword
inline constexpr int maxKeywordsPerAdGroup = 5000;  // existing keywords included
inline constexpr int maxNegativesPerScope = 5000;   // per campaign or ad group
}  // namespace CreationLimits

// Amounts inside drafts are Money as typed or parsed; their value is Money::value(), zero
// when the text does not read as a number. Messages quote the amount text unchanged.

// A campaign to create.
struct CampaignDraft {
    std::string adamId{};                  // App Store id of the promoted app, digits only
    std::string name{};                    // as typed
    std::vector<std::string> countries{};  // as entered; see normalizedCountryCodes
    Money dailyBudget{};
    CreationStatus status = CreationStatus::paused;
    std::optional<TimePoint> startTime{};  // none: "now" when the request is built
    std::optional<TimePoint> endTime{};    // none: no end

    friend bool operator==(const CampaignDraft&, const CampaignDraft&) = default;
};

struct AdGroupTargetingDraft {
    std::vector<std::string> deviceClasses{};  // "IPHONE", "IPAD"

    friend bool operator==(const AdGroupTargetingDraft&, const AdGroupTargetingDraft&) = default;
};

// An ad group to create.
struct AdGroupDraft {
    std::int64_t campaignId = 0;  // 0 while the campaign does not exist yet
    std::string name{};           // as typed
    Money defaultBid{};           // default cost-per-tap bid
    bool searchMatch = false;     // Apple's automatic keyword matching
    CreationStatus status = CreationStatus::paused;
    std::optional<TimePoint> startTime{};  // none: "now"
    std::optional<TimePoint> endTime{};    // none: no end
    AdGroupTargetingDraft targeting{};

    friend bool operator==(const AdGroupDraft&, const AdGroupDraft&) = default;
};

// A keyword to add. Without a bid the ad group's default bid applies; a draft with a bid
// never equals one without.
struct KeywordDraft {
    std::string text{};
    KeywordMatchType matchType = KeywordMatchType::exact;
    std::optional<Money> bid{};

    friend bool operator==(const KeywordDraft&, const KeywordDraft&) = default;
};

struct NegativeKeywordDraft {
    std::string text{};
    KeywordMatchType matchType = KeywordMatchType::exact;

    friend bool operator==(const NegativeKeywordDraft&, const NegativeKeywordDraft&) = default;
};

// Where negative keywords go: a campaign or an ad group, with its id.
struct NegativeKeywordScope {
    enum class Kind { campaign, adGroup };
    Kind kind = Kind::campaign;
    std::int64_t id = 0;

    static NegativeKeywordScope campaign(std::int64_t id) { return {Kind::campaign, id}; }
    static NegativeKeywordScope adGroup(std::int64_t id) { return {Kind::adGroup, id}; }

    friend bool operator==(const NegativeKeywordScope&, const NegativeKeywordScope&) = default;
};

// The outcome of one keyword or negative keyword of a bulk add. Four kinds:
// created (success, createdId), refused (message), unknown (unknown, message) and
// not sent (notSent, message). Every result without success counts as failed.
struct CreateItemResult {
    std::string text{};  // as sent
    KeywordMatchType matchType = KeywordMatchType::exact;
    std::optional<std::int64_t> createdId{};
    bool success = false;
    std::optional<std::string> errorMessage{};
    bool unknown = false;  // it may or may not have been created
    bool notSent = false;  // never sent because an earlier batch failed
    // A created keyword's modification time as Apple's answer gave it, kept as text.
    std::optional<std::string> appleStamp{};

    friend bool operator==(const CreateItemResult&, const CreateItemResult&) = default;
};

// A creator refused its input before sending anything.
class CreationError : public Error {
public:
    // The problems in the order the checks found them.
    explicit CreationError(std::vector<std::string> problems);
    static CreationError invalid(std::vector<std::string> problems) { return CreationError(std::move(problems)); }

    const std::vector<std::string>& problems() const { return problems_; }

    friend bool operator==(const CreationError& a, const CreationError& b) { return a.problems_ == b.problems_; }

private:
    std::vector<std::string> problems_{};
};

// Throws CreationError with the problems when there are any; nothing is sent then.
inline void throwIfInvalid(std::vector<std::string> problems) {
    if (!problems.empty()) throw CreationError::invalid(std::move(problems));
}

// The one normalisation of country or region codes: each entry trimmed of horizontal white
// space (spaces and tabs, not line breaks) and upper-cased, empty entries dropped, repeats
// dropped keeping the first, order of first appearance kept.
std::vector<std::string> normalizedCountryCodes(const std::vector<std::string>& countries);

}  // namespace zentor

template <>
struct std::hash<zentor::KeywordDraft> {
    std::size_t operator()(const zentor::KeywordDraft& draft) const noexcept;
};

template <>
struct std::hash<zentor::NegativeKeywordDraft> {
    std::size_t operator()(const zentor::NegativeKeywordDraft& draft) const noexcept;
};
