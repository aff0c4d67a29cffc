#include "Zentor/bids/BidRowDisplay.h"

#include <QStringList>

#include "Zentor/foundation/NameMask.h"
#include "Zentor/look/MoneyText.h"
#include "ZentorCore/bids/RaiseExplain.h"
#include "ZentorCore/rank/CountryMatchText.h"

namespace zentor {

namespace {

QString bidRowText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

BidDirection changeDirection(const Money& oldBid, const Money& newBid) {
    const Decimal difference = newBid.value() - oldBid.value();
    if (difference > Decimal()) return BidDirection::raised;
    if (difference < Decimal()) return BidDirection::lowered;
    return BidDirection::same;
}

BidAmountsDisplay BidAmountsDisplay::make(const std::optional<Money>& oldBid, const std::optional<Money>& newBid) {
    return BidAmountsDisplay{moneyText(oldBid), moneyText(newBid), newBid.has_value()};
}

BidChangeDisplay BidChangeDisplay::make(const std::optional<Money>& oldBid, const std::optional<Money>& newBid,
                                        const std::optional<std::string>& skip) {
    BidChangeDisplay shown;
    if (skip) {
        shown.text = QString::fromStdString(*skip);
        shown.skipped = true;
    } else if (oldBid && newBid) {
        const std::string change = RaiseExplain::changeText(*oldBid, *newBid);
        shown.text = QString::fromStdString(change);
        shown.pillText =
            QString(shown.text).replace(QStringLiteral(" ("), QStringLiteral(" \u00B7 ")).remove(QLatin1Char(')'));
        shown.amount = QString::fromStdString(change.substr(0, change.find(" (")));
        shown.direction = changeDirection(*oldBid, *newBid);
        return shown;
    } else {
        shown.text = QStringLiteral("\u2013");
    }
    shown.pillText = shown.amount = shown.text;
    return shown;
}

namespace {

double raiseRowAmount(const Money& money) { return Decimal::parse(money.amount).value_or(Decimal(0)).toDouble(); }

}  // namespace

RaiseRowDisplay RaiseRowDisplay::make(const RaiseRow& row, const std::string& currency, NameMask* mask) {
    RaiseRowDisplay shown;
    shown.keyword = bidRowText(mask ? mask->keyword(row.text) : row.text);
    shown.countries = bidRowText(row.country);
    shown.amounts = BidAmountsDisplay::make(row.oldBid, row.newBid);
    shown.change = BidChangeDisplay::make(row.oldBid, row.newBid, row.skip);
    if (auto label = row.cap.label(currency)) shown.cap = bidRowText(*label);
    shown.capAtCeiling = row.cap.kind == BidCap::Kind::ceiling;
    shown.reason = bidRowText(row.reason);
    QStringList parts;
    if (!row.country.empty()) parts << shown.countries;
    if (row.skip) {
        parts << bidRowText(*row.skip);
    } else if (!row.reason.empty()) {
        parts << shown.reason;
    }
    shown.detail = parts.join(QStringLiteral(" \u00B7 "));
    if (row.recentNote) shown.recentNote = bidRowText(*row.recentNote);
    shown.skipped = row.skip.has_value();
    shown.hasBar = !row.skip && row.oldBid && row.newBid;
    if (row.oldBid) shown.oldAmount = raiseRowAmount(*row.oldBid);
    if (row.newBid) shown.newAmount = raiseRowAmount(*row.newBid);
    return shown;
}

namespace {

// A missing amount is an em dash in this sheet's texts.
const QString changeRowMissing = QStringLiteral("\u2014");

}  // namespace

ChangeRowDisplay ChangeRowDisplay::make(const BidEditRow& row, NameMask* mask,
                                        const std::optional<std::string>& recentNote) {
    const ChangeBidText::ChangeCell cell = ChangeBidText::changeCell(row);
    ChangeRowDisplay shown;
    shown.keyword = bidRowText(mask ? mask->keyword(row.target.text) : row.target.text);
    shown.match = bidRowText(capitalizedMatchType(row.target.matchType));
    shown.current = moneyText(row.target.current, changeRowMissing);
    shown.newBid = moneyText(row.newBid, changeRowMissing);
    shown.amounts = BidAmountsDisplay::make(row.target.current, row.newBid);
    shown.change = BidChangeDisplay::make(cell.oldBid, cell.newBid, cell.skip);
    if (recentNote) shown.recentNote = bidRowText(*recentNote);
    shown.warnings = bidRowText(ChangeBidText::warningsText(row));
    shown.rowClass = ChangeBidText::rowClass(row);
    return shown;
}

QString ChangeRowDisplay::note() const {
    if (!recentNote) return warnings;
    return *recentNote + (warnings.isEmpty() ? QString() : QStringLiteral(" | ") + warnings);
}

std::vector<QString> ChangeRowDisplay::texts() const { return {keyword, match, current, newBid, change.text, note()}; }

}  // namespace zentor
