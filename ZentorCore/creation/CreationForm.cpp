#include "ZentorCore/creation/CreationForm.h"

#include "ZentorCore/creation/KeywordListParser.h"
#include "ZentorCore/platform/CodePoints.h"
#include "ZentorCore/platform/TextTrimming.h"
#include "ZentorCore/platform/Unicode.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_set>

namespace zentor::CreationForm {

namespace {

std::string_view withoutLeadingCurrencySign(std::string_view text) {
    for (std::string_view sign : {"$", "\u20AC", "\u00A3"}) {
        if (text.starts_with(sign)) return text.substr(sign.size());
    }
    return text;
}

// Numeric characters (any Unicode number), "." and "-" only, with at least one number.
bool hasAmountCharactersOnly(std::string_view text) {
    bool sawNumeric = false;
    return allCodePoints(text,
                         [&](UChar32 c) {
                             if (c == '.' || c == '-') return true;
                             sawNumeric = true;
                             return c >= 0 && (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
                         }) &&
           sawNumeric;
}

}  // namespace

std::optional<Decimal> parseAmount(std::string_view typed) {
    std::string text(trimmedHorizontalSpace(withoutLeadingCurrencySign(trimmedSpaceAndLineBreaks(typed))));
    const auto commas = std::count(text.begin(), text.end(), ',');
    const auto points = std::count(text.begin(), text.end(), '.');
    if (points == 0 && commas == 1) std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty() || points >= 2 || !hasAmountCharactersOnly(text)) return std::nullopt;
    return Decimal::parse(text);
}

std::vector<std::string> parseCountries(std::string_view text) {
    std::vector<std::string> codes;
    std::unordered_set<std::string> seen;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && std::string_view(",; \t\n").find(text[i]) == std::string_view::npos) continue;
        if (i > start) {
            std::string code = unicodeUppercased(text.substr(start, i - start));
            if (seen.insert(code).second) codes.push_back(std::move(code));
        }
        start = i + 1;
    }
    return codes;
}

NegativeParseResult parseNegatives(std::string_view text, KeywordMatchType defaultMatchType,
                                   const std::vector<ExistingKeywordRef>& existing) {
    KeywordParseResult parsed =
        KeywordListParser::parse(text, defaultMatchType, "USD", existing, CreationLimits::maxKeywordLength);

    NegativeParseResult result;
    result.rejected = std::move(parsed.rejected);
    for (std::size_t i = 0; i < parsed.keywords.size(); ++i) {
        auto& keyword = parsed.keywords[i];
        if (keyword.bid) {
            result.rejected.push_back(
                {parsed.keywordLines[i], keyword.text, "a negative keyword has no bid; remove the number"});
            continue;
        }
        result.negatives.push_back({std::move(keyword.text), keyword.matchType});
    }
    std::stable_sort(result.rejected.begin(), result.rejected.end(),
                     [](const KeywordRejection& a, const KeywordRejection& b) { return a.line < b.line; });
    result.duplicates = std::move(parsed.duplicates);
    for (auto& keyword : parsed.alreadyInAdGroup)
        result.alreadyThere.push_back({std::move(keyword.text), keyword.matchType});
    result.alreadyThereLines = std::move(parsed.alreadyLines);
    return result;
}

}  // namespace zentor::CreationForm
