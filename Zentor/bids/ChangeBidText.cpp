#include "Zentor/bids/ChangeBidText.h"

#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/platform/CountedNoun.h"

namespace zentor::ChangeBidText {

namespace {

std::int64_t whole(std::size_t n) { return static_cast<std::int64_t>(n); }

}  // namespace

std::string title(std::size_t targetCount) { return targetCount < 2 ? "Change bid" : "Change bids"; }

std::string currency(const std::vector<BidTarget>& targets) {
    for (const BidTarget& target : targets) {
        if (target.current) return target.current->currency;
    }
    return {};
}

std::string unitLabel(BidEditMode mode, const std::string& currency) {
    return mode == BidEditMode::percent ? "%" : currency;
}

RowClass rowClass(const BidEditRow& row) {
    if (row.isExcluded()) return RowClass::excluded;
    if (row.willChange()) return RowClass::changing;
    return RowClass::other;
}

std::string warningsText(const BidEditRow& row) {
    std::string out;
    for (BidEditWarning warning : row.warnings) {
        if (warning == BidEditWarning::unchanged) continue;
        if (!out.empty()) out += "; ";
        out += text(warning);
    }
    return out;
}

ChangeCell changeCell(const BidEditRow& row) {
    ChangeCell cell;
    cell.oldBid = row.target.current;
    if (row.willChange()) cell.newBid = row.newBid;
    if (row.isUnchanged()) {
        cell.skip = "Unchanged, skipped";
    } else if (row.isExcluded()) {
        cell.skip = "Excluded";
    }
    return cell;
}

std::optional<std::string> summaryText(const BidEditPlan& plan, bool hasResults) {
    if (hasResults) return std::nullopt;
    if (!plan.inputValid) return "Enter a value";
    const std::vector<BidChange> changes = plan.changes();
    std::int64_t unchanged = 0;
    for (const BidEditRow& row : plan.rows) {
        if (row.isUnchanged()) ++unchanged;
    }
    return RaiseExplain::footerSummary(static_cast<int>(changes.size()),
                                       static_cast<int>(unchanged + plan.excludedCount()), changes);
}

std::string applyLabel(std::size_t changeCount) {
    if (changeCount == 0) return "Change Bids…";
    return "Change " + counted(whole(changeCount), "Bid") + "…";
}

std::string alertTitle(std::size_t changeCount) { return "Change " + counted(whole(changeCount), "bid") + "?"; }

std::string alertButton(std::size_t changeCount) { return "Change " + counted(whole(changeCount), "Bid"); }

std::string alertMessage(std::size_t changeCount, const std::optional<std::string>& largestIncrease, bool testMode) {
    std::string message =
        "This changes " + counted(whole(changeCount), "live keyword bid") + " in your Apple Ads account.";
    if (largestIncrease) message += "\n" + *largestIncrease;
    if (testMode) message += "\nTest mode: nothing is really sent.";
    return message;
}

std::optional<std::string> testModeText(const std::vector<BidChangeResult>& results, bool testMode) {
    if (!testMode) return std::nullopt;
    std::size_t succeeded = 0;
    for (const BidChangeResult& result : results) {
        if (result.success) ++succeeded;
    }
    return counted(whole(succeeded), "bid") +
           " changed in test mode: shown in the table until the next refresh, Apple Ads was not changed.";
}

}  // namespace zentor::ChangeBidText
