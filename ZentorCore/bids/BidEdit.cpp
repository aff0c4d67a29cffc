#include "ZentorCore/bids/BidEdit.h"

#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/drill/MetricFormat.h"
#include "ZentorCore/platform/MoneyFormat.h"

#include <string>
#include <unordered_set>

namespace zentor::BidEdit {

std::optional<Decimal> parse(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);

    std::string cleaned;
    for (char c : text) {
        if (c == '%' || c == ' ') continue;
        cleaned += (c == ',') ? '.' : c;
    }
    if (!cleaned.empty() && cleaned.front() == '+') cleaned.erase(0, 1);
    if (cleaned.empty()) return std::nullopt;
    return Decimal::parse(cleaned);
}

Decimal round(const Decimal& value) { return value.rounded(2, Decimal::RoundingMode::plain); }

Decimal newValue(const Decimal& current, BidEditMode mode, const Decimal& value) {
    switch (mode) {
        case BidEditMode::setTo: return round(value);
        case BidEditMode::percent: return round(current * (Decimal(1) + value / Decimal(100)));
        case BidEditMode::amount: return round(current + value);
    }
    return round(value);
}

BidEditPlan plan(const std::vector<BidTarget>& targets, BidEditMode mode, const std::optional<Decimal>& value) {
    BidEditPlan result;
    result.inputValid = value.has_value();

    std::unordered_set<std::int64_t> seen;
    for (const BidTarget& target : targets) {
        if (!seen.insert(target.keywordId).second) continue;
        BidEditRow row{target, std::nullopt, {}};
        if (!value) {
            result.rows.push_back(std::move(row));
            continue;
        }
        if (!target.current) {
            row.warnings.push_back(BidEditWarning::noCurrentBid);
            result.rows.push_back(std::move(row));
            continue;
        }

        const Decimal current = target.current->value();
        const Decimal next = newValue(current, mode, *value);
        row.newBid = Money(next, target.current->currency);
        if (next <= Decimal(0)) {
            row.warnings.push_back(BidEditWarning::invalid);
        } else {
            if (next == round(current)) row.warnings.push_back(BidEditWarning::unchanged);
            if (current * Decimal(2) < next) row.warnings.push_back(BidEditWarning::moreThanDouble);
            if (next < minimumWarning) row.warnings.push_back(BidEditWarning::belowMinimum);
            if (target.inherited) row.warnings.push_back(BidEditWarning::inherited);
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

std::string sentence(BidEditMode mode, const std::optional<Decimal>& value, const std::string& currency) {
    if (!value) return "Choose how to change the bids, then enter a value. New bids are rounded to cents.";
    const std::string rounding = " New bids are rounded to cents.";
    const std::string direction = *value > Decimal(0) ? "up" : "down";
    switch (mode) {
        case BidEditMode::setTo:
            return "Each selected keyword's bid is set to " + formatMoney(round(*value), currency) + "." + rounding;
        case BidEditMode::percent:
            if (value->isZero()) return "A change of 0% leaves every bid as it is.";
            return "Each keyword's bid goes " + direction + " " + RaiseExplain::number(value->abs()) + "%." + rounding;
        case BidEditMode::amount:
            if (value->isZero()) return "A change of 0 leaves every bid as it is.";
            return "Each keyword's bid goes " + direction + " by " + formatMoney(value->abs(), currency) + "." +
                   rounding;
    }
    return {};
}

}  // namespace zentor::BidEdit
