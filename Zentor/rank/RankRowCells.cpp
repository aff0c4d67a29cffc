/*
 * Builds the text of a copied keyword table: a fixed list of column titles and, for one row, a
 * list of strings in the same order. The two lists are matched by position alone, so a column
 * added, moved or dropped in one must change in the other too. Keyword, campaign and ad group
 * names pass through the mask, so a copy carries only what the mask gives back.
 */
#include "Zentor/rank/RankRowCells.h"

#include <QLocale>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/rank/CalmRowDisplay.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/rank/CountryMatchText.h"
#include "ZentorCore/rank/KeywordFilter.h"

namespace zentor {

namespace {

// Formats with the default locale, so 12345 becomes "12,345" in US English. The cast picks one
// toString overload on platforms where std::int64_t is not long long.
std::string localeInteger(std::int64_t value) {
    return QLocale().toString(static_cast<qlonglong>(value)).toStdString();
}

}  // namespace

const std::vector<std::string>& rankCopyHeaders() {
    static const std::vector<std::string> headers = {"Keyword",    "Match",       "Country", "Rank",     "Share",
                                                     "Popularity", "Impressions", "Taps",    "Installs", "Spend",
                                                     "Bid",        "Suggested",   "Verdict", "Campaign", "Ad group"};
    return headers;
}

std::vector<std::string> rankRowCells(const KeywordRow& row, NameMask& mask) {
    // The status is read without a check, so the row must carry one.
    const KeywordRankStatus& s = *row.status;
    const std::string dash = "\u2013";
    std::string bid = dash;
    // An inherited bid gets a trailing "*"; with no bid the dash stands alone, without the star.
    if (s.currentBid) bid = formatMoney(s.currentBid->amount, s.currentBid->currency) + (s.bidInherited ? "*" : "");
    return {
        mask.keyword(s.text),
        capitalizedMatchType(s.matchType),
        s.country && !s.country->empty() ? *s.country : dash,
        s.rank ? "#" + std::to_string(*s.rank) : dash,
        ShareFormat::text(s.lowShare, s.highShare),
        s.popularity ? std::to_string(*s.popularity) : dash,
        localeInteger(s.impressions),
        localeInteger(s.taps),
        localeInteger(s.installs),
        Money::format(s.spend),
        bid,
        s.suggestedBid ? Money::format(*s.suggestedBid) : dash,
        CalmRowDisplay::verdictTitleOf(s.verdict.kind()).toStdString(),
        mask.campaign(s.campaignId, s.campaignName.value_or("")),
        mask.adGroup(s.adGroupId, s.adGroupName.value_or("")),
    };
}

}  // namespace zentor
