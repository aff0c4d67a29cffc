#include "Zentor/rank/CalmRowDisplay.h"

#include <QLocale>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/BidChangedMark.h"
#include "ZentorCore/api/Money.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "ZentorCore/rank/CountryMatchText.h"

#include <tuple>

namespace zentor {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QString groupedInteger(std::int64_t value) { return QLocale().toString(static_cast<qlonglong>(value)); }

}  // namespace

QString CalmRowDisplay::verdictTitleOf(VerdictKind kind) {
    switch (kind) {
        case VerdictKind::behind: return QStringLiteral("Behind");
        case VerdictKind::lowShare: return QStringLiteral("Low share");
        case VerdictKind::leading: return QStringLiteral("Leading");
        case VerdictKind::noData: return QStringLiteral("No data");
    }
    return {};
}

CalmRowDisplay CalmRowDisplay::make(const KeywordRow& row, NameMask* mask, bool testBid,
                                    std::optional<BidChangeEntry> pending, std::optional<BidNote> bidNote,
                                    const RowNote* note) {
    const KeywordRankStatus& status = *row.status;
    CalmRowDisplay display;
    display.rowId = status.rowId();
    display.status = &status;
    display.trend = row.trend;
    display.keyword = qs(mask ? mask->keyword(status.text) : status.text);
    display.countryMatch = qs(countryMatchText(status));
    display.verdictTitle = verdictTitleOf(status.verdict.kind());
    display.impressions = groupedInteger(status.impressions);
    display.taps = groupedInteger(status.taps);
    display.installs = groupedInteger(status.installs);
    display.spend = qs(Money::format(status.spend));
    display.testBid = testBid;
    if (status.currentBid) {
        display.bid = qs(formatMoney(status.currentBid->amount, status.currentBid->currency));
        if (status.bidInherited) display.bid += QStringLiteral("*");
    } else {
        display.bid = QStringLiteral("\u2013");
    }
    if (testBid)
        display.bidHelp = QStringLiteral("Test mode: not sent to Apple Ads");
    else if (status.currentBid && status.bidInherited)
        display.bidHelp = QStringLiteral("Inherited from the ad group's default bid");
    else
        display.bidHelp = QStringLiteral("Keyword bid");
    if (bidNote) {
        display.bidNoteLine = qs(bidNote->line);
        display.bidNoteHelp = qs(bidNote->help);
        display.bidNote = std::move(bidNote);
    }
    display.suggested = status.suggestedBid ? qs(Money::format(*status.suggestedBid)) : QStringLiteral("\u2013");
    const std::string campaignName = status.campaignName.value_or("");
    const std::string adGroupName = status.adGroupName.value_or("");
    display.campaign = qs(mask ? mask->campaign(status.campaignId, campaignName) : campaignName);
    display.adGroup = qs(mask ? mask->adGroup(status.adGroupId, adGroupName) : adGroupName);
    if (pending) display.pendingHelp = BidChangedMark::help(*pending);
    display.pending = std::move(pending);
    if (note) {
        display.hasNote = true;
        display.noteHelp = mask && mask->enabled() ? QStringLiteral("Note (hidden)") : qs(note->text);
    }
    return display;
}

bool CalmRowDisplay::showsSameAs(const CalmRowDisplay& other) const {
    if (this == &other) return true;
    auto shown = [](const CalmRowDisplay& d) {
        return std::tie(d.rowId, d.trend, d.keyword, d.countryMatch, d.verdictTitle, d.impressions, d.taps, d.installs,
                        d.spend, d.bid, d.bidHelp, d.testBid, d.bidNote, d.bidNoteLine, d.bidNoteHelp, d.suggested,
                        d.campaign, d.adGroup, d.pending, d.pendingHelp, d.hasNote, d.noteHelp);
    };
    const bool sameStatus = status == other.status || (status && other.status && *status == *other.status);
    return sameStatus && shown(*this) == shown(other);
}

}  // namespace zentor
