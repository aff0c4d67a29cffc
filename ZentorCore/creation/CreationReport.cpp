#include "ZentorCore/creation/CreationReport.h"

#include "ZentorCore/creation/CreationWording.h"
#include "ZentorCore/platform/CountedNoun.h"
#include "ZentorCore/platform/Unicode.h"

#include <algorithm>

namespace zentor {

namespace {

using Tone = CreationResultLine::Tone;

const char* const checkInAppleAds = " Check in Apple Ads before trying again.";

bool succeeded(const CreateItemResult& result) { return result.success; }

bool allItemsSucceeded(const std::vector<CreateItemResult>& results) {
    return std::all_of(results.begin(), results.end(), succeeded);
}

template <typename Visit>
void forEachItem(const CreationReport& report, Visit visit) {
    for (const auto& result : report.campaignNegativeResults) visit(result);
    for (const auto& group : report.adGroups) {
        for (const auto& result : group.keywordResults) visit(result);
        for (const auto& result : group.negativeResults) visit(result);
    }
}

std::optional<std::string> statusDetail(const CreatedEntity& entity) {
    if (!entity.status) return std::nullopt;
    return "Status " + *entity.status;
}

}  // namespace

bool CreationText::looksLikeDuplicate(const std::optional<std::string>& message) {
    if (!message) return false;
    const std::string lower = unicodeLowercased(*message);
    return lower.find("duplicate") != std::string::npos || lower.find("already exists") != std::string::npos;
}

bool looksLikeDuplicate(const CreateItemResult& result) {
    return CreationText::looksLikeDuplicate(result.errorMessage);
}

std::optional<std::string> problemText(const CreateItemResult& result) {
    if (result.success) return std::nullopt;
    if (result.notSent) return "Not sent, because an earlier batch failed. Nothing was added; you can try again.";
    if (result.unknown) {
        return "Unknown: Apple's answer was missing or unreadable, so this may or may not exist. Check in Apple Ads "
               "before trying again.";
    }
    std::string text = "Apple said: " + result.errorMessage.value_or("it was not added");
    if (looksLikeDuplicate(result)) text = std::string(CreationText::alreadyExistsSentence) + ". " + text;
    return text;
}

bool CreationReport::allSucceeded() const {
    if (!refused.empty() || campaignError || campaignNegativeError || !allItemsSucceeded(campaignNegativeResults))
        return false;
    return std::all_of(adGroups.begin(), adGroups.end(), [](const AdGroupOutcome& group) {
        return group.created && !group.error && allItemsSucceeded(group.keywordResults) &&
               allItemsSucceeded(group.negativeResults);
    });
}

std::vector<CreationResultLine> CreationReport::itemLines(const std::vector<CreateItemResult>& results,
                                                          const std::string& noun, const std::string& place) {
    std::vector<CreationResultLine> lines;
    const auto successes = static_cast<std::size_t>(std::count_if(results.begin(), results.end(), succeeded));
    if (successes > 0) {
        lines.emplace_back(Tone::ok, counted(static_cast<std::int64_t>(successes), noun) + " added to " + place);
    }
    for (const auto& result : results) {
        if (result.success) continue;
        const std::string matchType = result.matchType == KeywordMatchType::exact ? "Exact" : "Broad";
        lines.emplace_back(result.unknown ? Tone::unsure : Tone::problem, result.text + " (" + matchType + ")",
                           problemText(result));
    }
    return lines;
}

std::vector<CreationResultLine> CreationReport::resultLines() const {
    std::vector<CreationResultLine> lines;
    auto append = [&lines](std::vector<CreationResultLine> more) {
        for (auto& line : more) lines.push_back(std::move(line));
    };
    if (!refused.empty()) {
        lines.emplace_back(Tone::problem, "Nothing was sent", "These problems must be fixed first:");
        for (const auto& problem : refused) lines.emplace_back(Tone::problem, problem);
        return lines;
    }

    if (campaign) {
        lines.emplace_back(Tone::ok, "Campaign created: " + quotedText(campaign->name.value_or("")),
                           statusDetail(*campaign));
        for (const auto& warning : campaign->warnings) lines.emplace_back(Tone::unsure, warning);
    }
    if (campaignError) {
        if (campaignUnknown) {
            lines.emplace_back(Tone::unsure, "The campaign may or may not have been created",
                               *campaignError + checkInAppleAds);
        } else {
            lines.emplace_back(Tone::problem, "The campaign was not created", *campaignError);
        }
    }
    append(itemLines(campaignNegativeResults, "negative keyword", "the campaign"));
    if (campaignNegativeError) {
        lines.emplace_back(Tone::problem, "Campaign-level negative keywords were not added", *campaignNegativeError);
    }

    for (const auto& group : adGroups) {
        const std::string name = quotedText(group.name);
        if (group.created) {
            if (group.wasExisting) {
                lines.emplace_back(Tone::ok, "Using existing ad group " + name);
            } else {
                lines.emplace_back(Tone::ok, "Ad group created: " + name, statusDetail(*group.created));
            }
            for (const auto& warning : group.created->warnings) lines.emplace_back(Tone::unsure, warning);
        } else if (group.error) {
            if (group.unknown) {
                lines.emplace_back(Tone::unsure, "Ad group " + name + " may or may not have been created",
                                   *group.error + checkInAppleAds);
            } else {
                lines.emplace_back(Tone::problem, "Ad group " + name + " was not created", *group.error);
            }
        }
        append(itemLines(group.keywordResults, "keyword", name));
        append(itemLines(group.negativeResults, "negative keyword", name));
        if (group.created && group.error)
            lines.emplace_back(Tone::problem, "Something after the ad group failed", *group.error);
    }
    return lines;
}

std::string CreationReport::failedLinesText() const {
    std::string text;
    forEachItem(*this, [&text](const CreateItemResult& result) {
        if (result.success) return;
        if (!text.empty()) text += '\n';
        text += result.text + ", " + (result.matchType == KeywordMatchType::exact ? "exact" : "broad");
    });
    return text;
}

std::size_t CreationReport::failedItemCount() const {
    std::size_t count = 0;
    forEachItem(*this, [&count](const CreateItemResult& result) { count += result.success ? 0 : 1; });
    return count;
}

std::map<std::int64_t, std::string> CreationReport::createdKeywordStamps() const {
    std::map<std::int64_t, std::string> stamps;
    for (const AdGroupOutcome& group : adGroups) {
        for (const CreateItemResult& result : group.keywordResults) {
            if (result.success && result.createdId && result.appleStamp)
                stamps.emplace(*result.createdId, *result.appleStamp);
        }
    }
    return stamps;
}

}  // namespace zentor
