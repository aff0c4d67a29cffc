/*
 * Selects and counts keyword statuses for a screen. apply() and counts() both pass each status
 * through a StatusMatcher, which tests country and search; apply() then also looks at the verdict
 * kind unless a search is on. The remaining functions list the countries to choose from and format
 * a share range.
 */
#include "ZentorCore/rank/KeywordFilter.h"

#include "ZentorCore/platform/NumberText.h"
#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/rank/SearchQuery.h"

#include <algorithm>
#include <cmath>

namespace zentor {

std::int64_t VerdictCounts::operator[](VerdictKind kind) const {
    switch (kind) {
        case VerdictKind::behind: return behind;
        case VerdictKind::lowShare: return lowShare;
        case VerdictKind::leading: return leading;
        case VerdictKind::noData: return noData;
    }
    // Reached only for a value outside the enum.
    return 0;
}

namespace {

// The country and search tests, prepared once per call.
class StatusMatcher {
public:
    // Keeps a reference to `aliases`, so a matcher must not outlive the call that received it.
    StatusMatcher(const KeywordFilter& filter, const StatusAliasFunction& aliases)
        : query_(filter.search), aliases_(aliases) {
        if (filter.country) country_ = unicodeUppercased(*filter.country);
    }

    bool searching() const { return !query_.terms().empty(); }

    bool passes(const KeywordRankStatus& status) const {
        // Both sides are uppercased, so "de" matches "DE". A status without a country is compared
        // as empty text.
        if (country_ && unicodeUppercased(status.country.value_or("")) != *country_) return false;
        if (!searching()) return true;
        StatusAliases alias;
        // Asked for only after the country test and during a search, which spares the call for
        // other statuses. An empty function leaves the aliases blank.
        if (aliases_) alias = aliases_(status);
        return query_.matches(status.text, status.campaignName.value_or(""), status.adGroupName.value_or(""),
                              alias.keyword, alias.campaign, alias.adGroup);
    }

private:
    SearchQuery query_;
    const StatusAliasFunction& aliases_;
    std::optional<std::string> country_;
};

}  // namespace

const std::set<VerdictKind>& KeywordFilter::defaultKinds() {
    static const std::set<VerdictKind> kinds{VerdictKind::behind, VerdictKind::lowShare};
    return kinds;
}

bool KeywordFilter::isSearching() const { return !SearchQuery(search).terms().empty(); }

std::vector<KeywordRankStatus> KeywordFilter::apply(const std::vector<KeywordRankStatus>& statuses,
                                                    const StatusAliasFunction& aliases) const {
    // The empty `keeping` adds nothing, so the kinds alone decide when no search is on.
    return apply(statuses, {}, aliases);
}

std::vector<KeywordRankStatus> KeywordFilter::apply(const std::vector<KeywordRankStatus>& statuses,
                                                    const std::function<bool(const KeywordRankStatus&)>& keeping,
                                                    const StatusAliasFunction& aliases) const {
    StatusMatcher matcher(*this, aliases);
    bool searching = matcher.searching();
    std::vector<KeywordRankStatus> kept;
    for (const auto& status : statuses) {
        if (!matcher.passes(status)) continue;
        // The order keeps the promise that `keeping` is asked only for unselected kinds and not
        // while searching.
        if (searching || kinds.contains(status.verdict.kind()) || (keeping && keeping(status))) {
            kept.push_back(status);
        }
    }
    return kept;
}

// The selected kinds are left out on purpose, so a card shows its count even while its kind is
// hidden.
VerdictCounts KeywordFilter::counts(const std::vector<KeywordRankStatus>& statuses,
                                    const StatusAliasFunction& aliases) const {
    StatusMatcher matcher(*this, aliases);
    VerdictCounts counts;
    for (const auto& status : statuses) {
        if (!matcher.passes(status)) continue;
        switch (status.verdict.kind()) {
            case VerdictKind::behind: ++counts.behind; break;
            case VerdictKind::lowShare: ++counts.lowShare; break;
            case VerdictKind::leading: ++counts.leading; break;
            case VerdictKind::noData: ++counts.noData; break;
        }
    }
    return counts;
}

std::vector<std::string> KeywordFilter::countries(const std::vector<KeywordRankStatus>& statuses) {
    std::vector<std::string> out;
    for (const auto& status : statuses) {
        if (status.country) out.push_back(*status.country);
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first. Letter case
    // is kept, so "de" and "DE" stay separate entries.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace ShareFormat {

// Bounds are fractions: 0.134 and 0.196 give "13–20%".
std::string text(std::optional<double> low, std::optional<double> high) {
    const std::string dash = "\u2013";
    if (!low || !high) return dash;
    // std::round rounds halves away from zero.
    auto percent = [](double fraction) { return truncatedToInt(std::round(fraction * 100)); };
    auto l = percent(*low);
    auto h = percent(*high);
    // A bound that does not convert to an integer counts as missing.
    if (!l || !h) return dash;
    // Compared after rounding, so 0.331 and 0.334 collapse to "33%".
    if (*l == *h) return formatInt(*l) + "%";
    return formatInt(*l) + dash + formatInt(*h) + "%";
}

}  // namespace ShareFormat

}  // namespace zentor
