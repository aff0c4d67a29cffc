#pragma once

#include "ZentorCore/drill/DrillColumn.h"

#include <cstdint>
#include <string>

namespace zentor {

// Which of the three drill tables a view serves: the campaign list, the ad groups of one
// campaign, or keywords (of a whole campaign, with the ad group column allowed, or of one ad
// group, without it). The screen kind picks the column catalogue and the saved column
// preferences.
class TableKind {
public:
    static TableKind campaigns() { return TableKind(DrillScreenKind::campaigns, false); }
    static TableKind adGroups() { return TableKind(DrillScreenKind::adGroups, false); }
    static TableKind keywords(bool showAdGroup) { return TableKind(DrillScreenKind::keywords, showAdGroup); }

    DrillScreenKind screenKind() const { return screenKind_; }
    bool isKeywords() const { return screenKind_ == DrillScreenKind::keywords; }
    // Only a keyword table of a whole campaign allows the Ad group column.
    bool showAdGroup() const { return showAdGroup_; }
    // "campaigns", "ad groups" or "keywords".
    std::string pluralNoun() const;
    // The noun for `count` rows: "1 ad group", "2 ad groups".
    std::string noun(std::int64_t count) const;

    friend bool operator==(const TableKind&, const TableKind&) = default;

private:
    TableKind(DrillScreenKind kind, bool showAdGroup) : screenKind_(kind), showAdGroup_(showAdGroup) {}

    DrillScreenKind screenKind_;
    bool showAdGroup_;
};

}  // namespace zentor
