#include "Zentor/creation/CreateSheetLists.h"

#include "ZentorCore/creation/CreateSheetText.h"
#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor::CreateSheetLists {

std::vector<CreateKeywordPreview::Row> keywordRows(const std::vector<KeywordDraft>& keywords) {
    std::vector<CreateKeywordPreview::Row> rows;
    rows.reserve(keywords.size());
    for (const auto& keyword : keywords)
        rows.push_back({keyword.text, CreateSheetText::matchWord(keyword.matchType),
                        keyword.bid ? formatMoney(keyword.bid->amount, keyword.bid->currency) : "ad group bid"});
    return rows;
}

std::vector<CreateKeywordPreview::Row> negativeRows(const std::vector<NegativeKeywordDraft>& negatives) {
    std::vector<CreateKeywordPreview::Row> rows;
    rows.reserve(negatives.size());
    for (const auto& negative : negatives)
        rows.push_back({negative.text, CreateSheetText::matchWord(negative.matchType), ""});
    return rows;
}

CreateListStats::Input newCampaignStats(const KeywordParseResult& parsed) {
    CreateListStats::Input input;
    input.toAdd = static_cast<std::int64_t>(parsed.keywords.size());
    input.duplicates = static_cast<std::int64_t>(parsed.duplicates.size());
    input.alreadyPlace = "this ad group";
    input.rejected = parsed.rejected;
    return input;
}

CreateListStats::Input addKeywordsStats(const KeywordParseResult& parsed) {
    CreateListStats::Input input = newCampaignStats(parsed);
    input.already = static_cast<std::int64_t>(parsed.alreadyInAdGroup.size());
    input.duplicateItems = parsed.duplicateSkips();
    input.alreadyItems = parsed.alreadySkips();
    return input;
}

CreateListStats::Input addNegativesStats(const CreationForm::NegativeParseResult& parsed,
                                         const AddNegativesDerived& derived) {
    CreateListStats::Input input;
    input.toAdd = static_cast<std::int64_t>(parsed.negatives.size());
    input.duplicates = static_cast<std::int64_t>(parsed.duplicates.size());
    input.already = derived.alreadyCount;
    input.alreadyLabel = "already negative here";
    input.rejected = parsed.rejected;
    input.duplicateItems = parsed.duplicateSkips();
    input.alreadyItems = parsed.alreadySkips();
    input.note = derived.existingNote;
    return input;
}

}  // namespace zentor::CreateSheetLists
