#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;

namespace zentor {

struct CampaignNode;
class NameMask;

// One entry of a pop-up picker of existing campaigns or ad groups; no id stands for none.
struct IdChoice {
    std::optional<std::int64_t> id;
    QString label;

    friend bool operator==(const IdChoice&, const IdChoice&) = default;
};

// The ad group picker of the add keywords and add negatives sheets: "No ad groups" without a
// campaign or ad groups, else each ad group as the name mask shows it, with " (paused)" when
// `markPaused` and it is paused.
std::vector<IdChoice> adGroupChoices(const CampaignNode* campaign, NameMask* mask, bool markPaused);

// Refills `box` with `choices` without telling its listeners, selecting `selected` (or no
// entry when none stands for it); the box is left alone when it already shows exactly that.
void refillChoices(QComboBox* box, const std::vector<IdChoice>& choices, std::optional<std::int64_t> selected);

// The id the box's current entry stands for.
std::optional<std::int64_t> chosenId(const QComboBox* box);

}  // namespace zentor
