#include "Zentor/bids/BidRowDisplay.h"
#include "ZentorCore/platform/MoneyFormat.h"
#include "helpers/ScopedICULocale.h"

#include <gtest/gtest.h>

namespace zentor {
namespace {

Money rowUsd(const char* amount) { return Money(amount, "USD"); }
QString rowUsdText(const char* amount) { return QString::fromStdString(formatMoney(amount, "USD")); }
const QString rowDash = QStringLiteral("\u2013");

RaiseRow displayRaiseRow(std::optional<Money> oldBid, std::optional<Money> newBid, BidCap cap = BidCap::none(),
                         std::optional<std::string> skip = std::nullopt,
                         std::optional<std::string> recentNote = std::nullopt) {
    RaiseRow row;
    row.id = 1;
    row.text = "alpha";
    row.country = "US, DE";
    row.oldBid = std::move(oldBid);
    row.newBid = std::move(newBid);
    row.cap = cap;
    row.reason = skip ? "" : "Behind at rank 3";
    row.skip = std::move(skip);
    row.recentNote = std::move(recentNote);
    return row;
}

TEST(RaiseRowDisplayTest, TextsAndFlagsPerKindOfRow) {
    ScopedICULocale locale{"en_US"};
    struct Case {
        const char* name;
        RaiseRow row;
        QString oldBid;
        QString newBid;
        QString change;
        QString pill;
        QString amount;
        std::optional<BidDirection> direction;
        QString cap;
        bool capAtCeiling;
        QString detail;
        bool skipped;
        bool hasBar;
    };
    const QString skip = QStringLiteral("Raised recently, skipped");
    const std::vector<Case> cases{
        {"raised", displayRaiseRow(rowUsd("1.00"), rowUsd("1.10")), rowUsdText("1.00"), rowUsdText("1.10"),
         QStringLiteral("+") + rowUsdText("0.10") + QStringLiteral(" (+10%)"),
         QStringLiteral("+") + rowUsdText("0.10") + QStringLiteral(" \u00B7 +10%"),
         QStringLiteral("+") + rowUsdText("0.10"), BidDirection::raised, QString(), false,
         QStringLiteral("US, DE \u00B7 Behind at rank 3"), false, true},
        {"at the ceiling", displayRaiseRow(rowUsd("2.00"), rowUsd("2.10"), BidCap::ceiling(*Decimal::parse("2.10"))),
         rowUsdText("2.00"), rowUsdText("2.10"), QStringLiteral("+") + rowUsdText("0.10") + QStringLiteral(" (+5%)"),
         QStringLiteral("+") + rowUsdText("0.10") + QStringLiteral(" \u00B7 +5%"),
         QStringLiteral("+") + rowUsdText("0.10"), BidDirection::raised,
         QStringLiteral("Capped at ") + rowUsdText("2.10"), true, QStringLiteral("US, DE \u00B7 Behind at rank 3"),
         false, true},
        {"held per run", displayRaiseRow(rowUsd("1.00"), rowUsd("1.30"), BidCap::perRun(*Decimal::parse("30"))),
         rowUsdText("1.00"), rowUsdText("1.30"), QStringLiteral("+") + rowUsdText("0.30") + QStringLiteral(" (+30%)"),
         QStringLiteral("+") + rowUsdText("0.30") + QStringLiteral(" \u00B7 +30%"),
         QStringLiteral("+") + rowUsdText("0.30"), BidDirection::raised, QStringLiteral("Capped +30%"), false,
         QStringLiteral("US, DE \u00B7 Behind at rank 3"), false, true},
        {"not raised",
         displayRaiseRow(rowUsd("1.00"), std::nullopt, BidCap::none(), skip.toStdString(), "Raised 2 days ago"),
         rowUsdText("1.00"), rowDash, skip, skip, skip, std::nullopt, QString(), false,
         QStringLiteral("US, DE \u00B7 ") + skip, true, false},
        {"no bid", displayRaiseRow(std::nullopt, std::nullopt), rowDash, rowDash, rowDash, rowDash, rowDash,
         std::nullopt, QString(), false, QStringLiteral("US, DE \u00B7 Behind at rank 3"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaiseRowDisplay shown = RaiseRowDisplay::make(c.row, "USD", nullptr);
        EXPECT_EQ(shown.keyword, QStringLiteral("alpha"));
        EXPECT_EQ(shown.countries, QStringLiteral("US, DE"));
        EXPECT_EQ(shown.amounts.oldBid, c.oldBid);
        EXPECT_EQ(shown.amounts.newBid, c.newBid);
        EXPECT_EQ(shown.amounts.hasNew, c.row.newBid.has_value());
        EXPECT_EQ(shown.change.text, c.change);
        EXPECT_EQ(shown.change.pillText, c.pill);
        EXPECT_EQ(shown.change.amount, c.amount);
        EXPECT_EQ(shown.change.direction, c.direction);
        EXPECT_EQ(shown.change.skipped, c.skipped);
        EXPECT_EQ(shown.cap, c.cap);
        EXPECT_EQ(shown.capAtCeiling, c.capAtCeiling);
        EXPECT_EQ(shown.detail, c.detail);
        EXPECT_EQ(shown.skipped, c.skipped);
        EXPECT_EQ(shown.hasBar, c.hasBar);
        EXPECT_EQ(shown.recentNote.has_value(), c.row.recentNote.has_value());
    }
}

TEST(RaiseRowDisplayTest, BarAmountsNoteAndARowWithoutCountries) {
    RaiseRow row = displayRaiseRow(rowUsd("1.5"), rowUsd("2.25"), BidCap::none(), std::nullopt, "Raised 2 days ago");
    row.country.clear();
    row.reason = "Low share";
    const RaiseRowDisplay shown = RaiseRowDisplay::make(row, "USD", nullptr);
    EXPECT_DOUBLE_EQ(shown.oldAmount, 1.5);
    EXPECT_DOUBLE_EQ(shown.newAmount, 2.25);
    EXPECT_EQ(shown.recentNote, QStringLiteral("Raised 2 days ago"));
    EXPECT_EQ(shown.detail, QStringLiteral("Low share")) << "no separator before a missing country";
    EXPECT_EQ(shown.reason, QStringLiteral("Low share"));
}

TEST(BidChangeDisplayTest, DirectionFollowsTheValuesNotTheTexts) {
    struct Case {
        const char* oldAmount;
        const char* newAmount;
        BidDirection direction;
    };
    const std::vector<Case> cases{{"1.10", "1.00", BidDirection::lowered}, {"1.5", "1.50", BidDirection::same}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldAmount) + " -> " + c.newAmount);
        const BidChangeDisplay shown = BidChangeDisplay::make(rowUsd(c.oldAmount), rowUsd(c.newAmount), std::nullopt);
        EXPECT_EQ(shown.direction, c.direction);
        EXPECT_FALSE(shown.pillText.contains(QLatin1Char('(')));
        EXPECT_FALSE(shown.skipped);
    }
    EXPECT_EQ(BidChangeDisplay::make(rowUsd("1.5"), rowUsd("1.50"), std::nullopt).text, QStringLiteral("No change"));
}

BidEditRow displayEditRow(std::optional<Money> current, std::optional<Money> newBid,
                          std::vector<BidEditWarning> warnings) {
    BidEditRow row;
    row.target.keywordId = 1;
    row.target.text = "alpha";
    row.target.matchType = "EXACT";
    row.target.current = std::move(current);
    row.newBid = std::move(newBid);
    row.warnings = std::move(warnings);
    return row;
}

TEST(ChangeRowDisplayTest, TextsAndClassPerKindOfRow) {
    ScopedICULocale locale{"en_US"};
    const QString emDash = QStringLiteral("\u2014");
    const QString double_ = QString::fromStdString(text(BidEditWarning::moreThanDouble));
    const QString noBid = QString::fromStdString(text(BidEditWarning::noCurrentBid));
    struct Case {
        const char* name;
        BidEditRow row;
        std::optional<std::string> recentNote;
        std::vector<QString> texts;  // keyword, match, current, new, change, note
        ChangeBidText::RowClass rowClass;
        BidAmountsDisplay amounts;
    };
    const std::vector<Case> cases{
        {"changing",
         displayEditRow(rowUsd("1.00"), rowUsd("1.20"), {}),
         std::nullopt,
         {QStringLiteral("alpha"), QStringLiteral("Exact"), rowUsdText("1.00"), rowUsdText("1.20"),
          QStringLiteral("+") + rowUsdText("0.20") + QStringLiteral(" (+20%)"), QString()},
         ChangeBidText::RowClass::changing,
         BidAmountsDisplay{rowUsdText("1.00"), rowUsdText("1.20"), true}},
        {"unchanged with a note",
         displayEditRow(rowUsd("1.20"), rowUsd("1.20"), {BidEditWarning::unchanged}),
         "Raised 2 days ago",
         {QStringLiteral("alpha"), QStringLiteral("Exact"), rowUsdText("1.20"), rowUsdText("1.20"),
          QStringLiteral("Unchanged, skipped"), QStringLiteral("Raised 2 days ago")},
         ChangeBidText::RowClass::other,
         BidAmountsDisplay{rowUsdText("1.20"), rowUsdText("1.20"), true}},
        {"more than double with a note",
         displayEditRow(rowUsd("1.00"), rowUsd("3.00"), {BidEditWarning::moreThanDouble}),
         "Raised 2 days ago",
         {QStringLiteral("alpha"), QStringLiteral("Exact"), rowUsdText("1.00"), rowUsdText("3.00"),
          QStringLiteral("+") + rowUsdText("2.00") + QStringLiteral(" (+200%)"),
          QStringLiteral("Raised 2 days ago | ") + double_},
         ChangeBidText::RowClass::changing,
         BidAmountsDisplay{rowUsdText("1.00"), rowUsdText("3.00"), true}},
        {"no bid",
         displayEditRow(std::nullopt, std::nullopt, {BidEditWarning::noCurrentBid}),
         std::nullopt,
         {QStringLiteral("alpha"), QStringLiteral("Exact"), emDash, emDash, QStringLiteral("Excluded"), noBid},
         ChangeBidText::RowClass::excluded,
         BidAmountsDisplay{rowDash, rowDash, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChangeRowDisplay shown = ChangeRowDisplay::make(c.row, nullptr, c.recentNote);
        EXPECT_EQ(shown.texts(), c.texts);
        EXPECT_EQ(shown.rowClass, c.rowClass);
        EXPECT_EQ(shown.excluded(), c.rowClass == ChangeBidText::RowClass::excluded);
        EXPECT_EQ(shown.amounts, c.amounts) << "the list marks a missing bid with an en rowDash";
        EXPECT_EQ(shown.recentNote.has_value(), c.recentNote.has_value());
    }
}

}  // namespace
}  // namespace zentor
