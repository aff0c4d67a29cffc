#include "ZentorCore/creation/CreationModel.h"

#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"

#include <algorithm>

namespace zentor {

std::string rawValue(CreationStatus status) {
    switch (status) {
        case CreationStatus::paused: return "PAUSED";
        case CreationStatus::enabled: return "ENABLED";
    }
    return "PAUSED";
}

std::optional<CreationStatus> parseCreationStatus(std::string_view text) {
    for (auto status : {CreationStatus::paused, CreationStatus::enabled}) {
        if (rawValue(status) == text) return status;
    }
    return std::nullopt;
}

std::string rawValue(KeywordMatchType matchType) { return std::string(rawValueView(matchType)); }

std::string_view rawValueView(KeywordMatchType matchType) {
    switch (matchType) {
        case KeywordMatchType::exact: return "EXACT";
        case KeywordMatchType::broad: return "BROAD";
    }
    return "EXACT";
}

std::optional<KeywordMatchType> parseKeywordMatchType(std::string_view text) {
    for (auto matchType : allKeywordMatchTypes) {
        if (rawValue(matchType) == text) return matchType;
    }
    return std::nullopt;
}

namespace {

std::string joinedProblems(const std::vector<std::string>& problems) {
    std::string text = "Nothing was sent. ";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        if (i > 0) text += ' ';
        text += problems[i];
    }
    return text;
}

}  // namespace

CreationError::CreationError(std::vector<std::string> problems)
    : Error(joinedProblems(problems)), problems_(std::move(problems)) {}

std::vector<std::string> normalizedCountryCodes(const std::vector<std::string>& countries) {
    std::vector<std::string> codes;
    for (const auto& entry : countries) {
        std::string code = unicodeUppercased(trimmedHorizontalSpace(entry));
        if (code.empty()) continue;
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        codes.push_back(std::move(code));
    }
    return codes;
}

}  // namespace zentor

namespace {

std::size_t combined(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t std::hash<zentor::KeywordDraft>::operator()(const zentor::KeywordDraft& draft) const noexcept {
    std::size_t seed = std::hash<std::string>()(draft.text);
    seed = combined(seed, static_cast<std::size_t>(draft.matchType));
    seed = combined(seed, draft.bid ? std::hash<zentor::Money>()(*draft.bid) : 0x51ed27);
    return combined(seed, draft.bid.has_value());
}

std::size_t std::hash<zentor::NegativeKeywordDraft>::operator()(
    const zentor::NegativeKeywordDraft& draft) const noexcept {
    return combined(std::hash<std::string>()(draft.text), static_cast<std::size_t>(draft.matchType));
}
