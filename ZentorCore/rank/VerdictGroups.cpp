#include "ZentorCore/rank/VerdictGroups.h"

namespace zentor {

std::vector<VerdictGroup> groupByVerdict(const std::vector<KeywordRow>& rows) {
    std::vector<VerdictGroup> groups;
    for (VerdictKind kind : allVerdictKinds()) {
        VerdictGroup group{kind, {}};
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].status->verdict.kind() == kind) group.rows.push_back(i);
        if (!group.rows.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace zentor
