#pragma once

#include "Zentor/creation/CreateKeywordPreview.h"
#include "Zentor/creation/CreateListStats.h"
#include "Zentor/creation/CreateSheet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace zentor {

class CreateCard;
class CreatePasteBox;
class CreateRow;
class CreateSheetModel;
struct CampaignNode;
enum class KeywordMatchType;

// What the two sheets that add a pasted list to an existing campaign share: the campaign
// picker, the ad group picker with the load failure under it, the "Match type" row, the
// pasted list with its statistics, and the review of that list.
class AddListSheet : public CreateSheet {
    Q_OBJECT

public:
    CreateCampaignPicker* campaignPicker() const { return campaigns_; }
    QComboBox* adGroupPicker() const { return adGroup_.picker; }
    CreateRow* adGroupRow() const { return adGroup_.row; }
    QWidget* loadFailureRow() const { return adGroup_.failure.row; }
    CreateListStats* formStats() const { return formStats_; }
    CreateKeywordPreview* preview() const { return review_.preview; }
    CreateCard* reviewStatsCard() const { return review_.statsCard; }

protected:
    using CreateSheet::CreateSheet;

    // The "Campaign" row, into `card`; picking one goes to the model's chooseCampaign.
    template <class Model>
    void addCampaignRow(CreateCard* card, Model* model) {
        campaigns_ =
            CreateSheet::addCampaignRow(card, [model](std::optional<std::int64_t> id) { model->chooseCampaign(id); });
    }
    // The "Ad group" row, its picker over the failure of the campaign's load, then the
    // "Match type" row, into `card`; they write the state's `adGroupId` and `defaultMatch`.
    template <class Model>
    void addAdGroupRows(CreateCard* card, Model* model) {
        addAdGroupRows(
            card, model, model->state().defaultMatch,
            [model](std::optional<std::int64_t> id) { model->edit([&](auto& s) { s.adGroupId = id; }); },
            [model](KeywordMatchType match) { model->edit([&](auto& s) { s.defaultMatch = match; }); });
    }
    // The pasted list in `column`: the box, editing the state's `text`, then its statistics.
    // The caller puts the column into its row and may add more below into the layout.
    template <class Model>
    QVBoxLayout* makeList(QWidget* column, Model* model) {
        return makeList(column, model->state().text,
                        [model](std::string text) { model->edit([&](auto& s) { s.text = text; }); });
    }

    // Shows the model's campaigns and ad groups (`markPaused`: " (paused)" after a paused
    // ad group), with the hint of a load under way or its failure.
    template <class Model>
    void refillTarget(const Model& model, bool markPaused) {
        refillTarget(model.campaigns(), model.target().effectiveCampaignId, model.target().effectiveAdGroupId,
                     markPaused, model.derived().adGroupHint, model.derived().loadFailed);
    }
    // Shows the parsed list's statistics under the box and its rows in the review; the review
    // shows the statistics too when `statsInReview`.
    void refillList(const CreateListStats::Input& stats, const std::vector<CreateKeywordPreview::Row>& rows,
                    bool statsInReview);

    CreateCampaignPicker* campaigns_ = nullptr;
    CreatePasteBox* list_ = nullptr;
    CreateListStats* formStats_ = nullptr;
    ListReview review_;

private:
    struct AdGroupField {
        CreateRow* row = nullptr;
        QComboBox* picker = nullptr;
        LoadFailure failure;
    };

    void addAdGroupRows(CreateCard* card, CreateSheetModel* model, KeywordMatchType match,
                        std::function<void(std::optional<std::int64_t>)> adGroupChosen,
                        std::function<void(KeywordMatchType)> matchChosen);
    QVBoxLayout* makeList(QWidget* column, const std::string& text, std::function<void(std::string)> edited);
    void refillTarget(const std::vector<CampaignNode>& campaigns, std::optional<std::int64_t> campaignId,
                      std::optional<std::int64_t> adGroupId, bool markPaused, const std::optional<std::string>& hint,
                      bool failed);

    AdGroupField adGroup_;
};

}  // namespace zentor
