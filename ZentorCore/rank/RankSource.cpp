#include "ZentorCore/rank/RankSource.h"

#include "ZentorCore/platform/UserDefaults.h"

namespace zentor {

std::string rawValue(RankSource source) { return source == RankSource::thisWeek ? "thisWeek" : "lastWeek"; }

std::optional<RankSource> rankSourceFromRawValue(std::string_view text) {
    if (text == "lastWeek") return RankSource::lastWeek;
    if (text == "thisWeek") return RankSource::thisWeek;
    return std::nullopt;
}

std::string title(RankSource source) { return source == RankSource::thisWeek ? "This week" : "Last week"; }

const std::vector<RankSource>& allRankSources() {
    static const std::vector<RankSource> all = {RankSource::lastWeek, RankSource::thisWeek};
    return all;
}

RankSource savedRankSource(const UserDefaults& defaults) {
    auto value = defaults.value(rankSourceDefaultsKey);
    if (value && value->is_string() && value->get<std::string>() == "thisWeek") return RankSource::thisWeek;
    return RankSource::lastWeek;
}

}  // namespace zentor
